#pragma once

#include <QtQml/qqmlregistration.h>
#include <QAbstractListModel>

namespace app {

// The introduction pages as a list for the swipe view.
class OnboardingPageModel : public QAbstractListModel {
  Q_OBJECT
  QML_ELEMENT

 public:
  enum Role { TitleRole = Qt::UserRole + 1, DescriptionRole, IconRole, ColorFromRole, ColorToRole };

  explicit OnboardingPageModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;
};

}  // namespace app
