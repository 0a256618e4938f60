/*
 * Fetches the membership plans and picks the one to mark. An error code other than 0 or 200
 * throws, data that holds no list gives no plans, and the remaining elements go through the strict
 * plan reader.
 */
#include "app/features/subscription/providers/vip_types_provider.h"

#include "app/core/network/dio_client.h"
#include "app/core/network/dio_client_provider.h"
#include "app/core/network/json_payload.h"
#include "runtime/error_text.h"

namespace app {

rt::Task<QList<VipType>> VipTypes::build() { return _fetchVipTypes(); }

rt::Task<QList<VipType>> VipTypes::_fetchVipTypes() {
  auto request = ref().read(dioClientProvider)->get(QStringLiteral("/api/vip_types"));
  const auto answer = co_await std::move(request);
  if (answer.errorCode != 0 && answer.errorCode != 200)
    throw rt::Error(answer.msg.isEmpty() ? QStringLiteral("获取套餐失败") : answer.msg);
  co_return plansFromData(answer.data);
}

std::optional<nlohmann::json> VipTypes::_tryParseJsonList(const nlohmann::json& value) {
  if (!value.is_string()) return std::nullopt;
  return payloadList(value);
}

QList<VipType> VipTypes::plansFromData(const std::optional<nlohmann::json>& data) {
  QList<VipType> out;
  if (!data) return out;
  const auto list = data->is_array() ? std::optional(*data) : _tryParseJsonList(*data);
  if (!list) return out;
  // Only elements that are not objects are skipped; an object that VipType::fromJson() rejects
  // throws out of this loop and no plan is returned.
  for (const auto& e : *list)
    if (e.is_object()) out.push_back(VipType::fromJson(e));
  return out;
}

std::optional<std::int64_t> effectivePlanId(const std::optional<std::int64_t>& tapped,
                                            const rt::AsyncValue<QList<VipType>>& plans) {
  // The id is not compared with the loaded plans, so it also holds while they load.
  if (tapped) return tapped;
  if (!plans.hasData()) return std::nullopt;
  const auto& list = *plans.valueOrNull();
  if (list.isEmpty()) return std::nullopt;
  // List order decides: groups 200, 100, 100 give the second plan, and groups 200, 200 the first.
  for (const auto& p : list)
    if (p.groupId == 100) return p.id;
  return list.front().id;
}

}  // namespace app
