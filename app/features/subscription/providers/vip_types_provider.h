#pragma once

#include <QList>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>

#include "app/features/subscription/models/vip_type.h"
#include "runtime/provider/provider.h"

namespace app {

// The plans the server sells, in its order ("/api/vip_types").
class VipTypes : public rt::AsyncNotifier<QList<VipType>> {
 public:
  rt::Task<QList<VipType>> build() override;

  rt::Task<QList<VipType>> _fetchVipTypes();
  // The list a text of JSON holds; none for anything else.
  static std::optional<nlohmann::json> _tryParseJsonList(const nlohmann::json& value);
  // The plans of a list answer's data: a list, or the JSON text of one.
  static QList<VipType> plansFromData(const std::optional<nlohmann::json>& data);
};

inline const rt::AsyncNotifierProvider<VipTypes> vipTypesProvider("vipTypesProvider", rt::Lifetime::AutoDispose);

// The plan the user tapped last; never cleared while the process lives.
class VipPlanSelection : public rt::Notifier<std::optional<std::int64_t>> {
 public:
  std::optional<std::int64_t> build() override { return std::nullopt; }
  void select(std::int64_t id) { setState(id); }
};

inline const rt::NotifierProvider<VipPlanSelection> vipPlanSelectionProvider("vipPlanSelectionProvider");

// The tapped plan, else the first VIP plan, else the first plan; none while
// the list loads or failed.
std::optional<std::int64_t> effectivePlanId(const std::optional<std::int64_t>& tapped,
                                            const rt::AsyncValue<QList<VipType>>& plans);

inline const rt::Provider<std::optional<std::int64_t>> selectedVipPlanIdProvider(
    "selectedVipPlanIdProvider",
    [](rt::Ref& ref) { return effectivePlanId(ref.watch(vipPlanSelectionProvider), ref.watch(vipTypesProvider)); });

}  // namespace app
