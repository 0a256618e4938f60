#pragma once

#include <vector>

#include "app/features/nodes/region/region.h"
#include "runtime/provider/provider.h"

namespace app {

// The regions of a list answer's data: a list or the JSON text of one; its
// object elements in the server's order.
std::vector<Region> regionsFromData(const std::optional<nlohmann::json>& data, RegionSource source);

rt::Task<std::vector<Region>> fetchFreeRegions(rt::Ref& ref);
rt::Task<std::vector<Region>> fetchAllRegions(rt::Ref& ref);

// The regions open to everybody ("/api/region_list_free").
inline const rt::FutureProvider<std::vector<Region>> freeRegionsProvider("freeRegionsProvider", &fetchFreeRegions);
// Every region ("/api/region_list").
inline const rt::FutureProvider<std::vector<Region>> allRegionsProvider("allRegionsProvider", &fetchAllRegions);

}  // namespace app
