#pragma once

#include <QtQml/qqmlregistration.h>
#include <QAbstractListModel>
#include <QList>

#include "app/features/home/bulletins/bulletin_item.h"

namespace app {

// "YYYY-MM-DD" of a publish time, "" without one.
QString bulletinDateText(const std::optional<QDateTime>& publishTime);

// The official bulletins as the notification cards show them.
class BulletinCardModel : public QAbstractListModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("owned by NotificationsViewModel")

 public:
  enum Role { RenewalRole = Qt::UserRole + 1, BadgeRole, AccentRole, DateRole, TitleRole, ContentRole };

  using QAbstractListModel::QAbstractListModel;

  void setItems(const QList<BulletinItem>& items);

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

 private:
  QList<BulletinItem> items_;
};

}  // namespace app
