#pragma once

#include <QtQml/qqmlregistration.h>
#include <QAbstractListModel>
#include <QList>
#include <cstdint>
#include <optional>

#include "app/features/subscription/models/vip_type.h"

namespace app {

// The cards of one plan column, with the texts each draws and whether it is
// the chosen one.
class PlanListModel : public QAbstractListModel {
  Q_OBJECT
  QML_ANONYMOUS
  Q_PROPERTY(int count READ count NOTIFY countChanged)
 public:
  enum Role {
    PlanIdRole = Qt::UserRole + 1,
    NameRole,
    BreakPriceRole,
    PriceRole,
    AverageRole,
    SavingRole,
    SelectedRole
  };

  using QAbstractListModel::QAbstractListModel;

  void setPlans(QList<VipType> plans);
  void setSelectedId(std::optional<std::int64_t> id);
  int count() const { return static_cast<int>(plans_.size()); }

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

 signals:
  void countChanged();

 private:
  QList<VipType> plans_;
  std::optional<std::int64_t> selected_;
};

}  // namespace app
