/*
 * Serves one column of plan cards to QML: the owner hands in the plans and the chosen id, and each
 * role is answered from the plan at that row. Display texts are not stored but built by
 * planCardTexts when a role asks for them.
 */
#include "app/features/subscription/view/plan_list_model.h"

#include "app/features/subscription/view/plan_texts.h"

namespace app {

void PlanListModel::setPlans(QList<VipType> plans) { replaceRows(plans_, std::move(plans)); }

void PlanListModel::setSelectedId(std::optional<std::int64_t> id) {
  if (id == selected_) return;
  selected_ = id;
  choiceMoved(SelectedRole);
}

QVariant PlanListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= count()) return {};
  const auto& plan = plans_.at(index.row());
  if (role == PlanIdRole) return QVariant::fromValue<qint64>(plan.id);
  // An unset choice equals no id, so then no card is chosen.
  if (role == SelectedRole) return selected_ == plan.id;
  // The id and the chosen flag are answered above, so reading them builds no texts.
  const auto texts = planCardTexts(plan);
  switch (role) {
    case NameRole:
      return texts.name;
    case BreakPriceRole:
      return texts.breakPrice;
    case PriceRole:
      return texts.price;
    case AverageRole:
      return texts.average;
    case SavingRole:
      return texts.saving;
    default:
      return {};
  }
}

QHash<int, QByteArray> PlanListModel::roleNames() const {
  return {{PlanIdRole, "planId"},   {NameRole, "name"},     {BreakPriceRole, "breakPrice"}, {PriceRole, "price"},
          {AverageRole, "average"}, {SavingRole, "saving"}, {SelectedRole, "selected"}};
}

}  // namespace app
