#pragma once

#include <QtQml/qqmlregistration.h>
#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <nlohmann/json.hpp>

namespace app {

struct Privilege {
  QString icon;  // a known icon name, "help_outline" otherwise
  QString title;
  QString description;
  bool operator==(const Privilege&) const = default;
};

// The entries of one group in the configuration's privilege map; entries
// that are no object are left out, a missing text reads as empty.
QList<Privilege> privilegesOf(const nlohmann::json& privilegeMap, bool isSvip);

class PrivilegeListModel : public QAbstractListModel {
  Q_OBJECT
  QML_ANONYMOUS
 public:
  enum Role { IconRole = Qt::UserRole + 1, TitleRole, DescriptionRole };
  using QAbstractListModel::QAbstractListModel;

  void setPrivileges(QList<Privilege> list);
  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

 private:
  QList<Privilege> list_;
};

}  // namespace app
