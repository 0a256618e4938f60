/*
 * Fetches the free or the full region list and turns its payload into regions. A failing answer
 * throws, while a payload that is no list gives an empty result.
 */
#include "app/features/nodes/region/region_lists.h"

#include "app/core/network/dio_client_provider.h"
#include "app/core/network/json_fields.h"
#include "runtime/error_text.h"

namespace app {

namespace {

// Path and fallback are taken by value because the coroutine outlives the callers' temporaries
// while it waits.
rt::Task<std::vector<Region>> fetchList(DioClient* client, QString path, RegionSource source, QString fallback) {
  const auto answer = co_await client->get(path);
  // Both 0 and 200 mean success; otherwise the server's own message is preferred to the fallback.
  if (answer.errorCode != 0 && answer.errorCode != 200) throw rt::Error(answer.msg.isEmpty() ? fallback : answer.msg);
  co_return regionsFromData(answer.data, source);
}

}  // namespace

std::vector<Region> regionsFromData(const std::optional<nlohmann::json>& data, RegionSource source) {
  std::vector<Region> out;
  if (!data) return out;
  nlohmann::json list = *data;
  // The list may arrive as JSON inside a text, so it is decoded before the array check.
  list = json_fields::decodedIfText(list);
  if (!list.is_array()) return out;
  for (const auto& e : list)
    if (e.is_object()) out.push_back(Region::fromServer(e, source));
  return out;
}

rt::Task<std::vector<Region>> fetchFreeRegions(rt::Ref& ref) {
  return fetchList(ref.read(dioClientProvider), QStringLiteral("/api/region_list_free"), RegionSource::free,
                   QStringLiteral("获取免费线路失败"));
}

rt::Task<std::vector<Region>> fetchAllRegions(rt::Ref& ref) {
  return fetchList(ref.read(dioClientProvider), QStringLiteral("/api/region_list"), RegionSource::all,
                   QStringLiteral("获取全部线路失败"));
}

}  // namespace app
