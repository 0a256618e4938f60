#pragma once

#include <QtQml/qqmlregistration.h>
#include <QList>
#include <cstdint>
#include <optional>

#include "app/features/subscription/models/vip_type.h"
#include "app/features/subscription/view/chosen_rows_model.h"

namespace app {

// The cards of one plan column, with the texts each draws and whether it is
// the chosen one.
class PlanListModel : public ChosenRowsModel {
  Q_OBJECT
  QML_ANONYMOUS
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

  using ChosenRowsModel::ChosenRowsModel;

  void setPlans(QList<VipType> plans);
  void setSelectedId(std::optional<std::int64_t> id);
  int count() const override { return static_cast<int>(plans_.size()); }

  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

 private:
  QList<VipType> plans_;
  std::optional<std::int64_t> selected_;
};

}  // namespace app
