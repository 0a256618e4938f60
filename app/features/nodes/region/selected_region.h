#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "app/features/nodes/region/region.h"
#include "runtime/provider/provider.h"

namespace app {

std::optional<QString> effectiveSelectedRegionUid(rt::Ref& ref);
std::optional<Region> selectedRegion(rt::Ref& ref);

// The uid chosen in this process, else the stored one once it has loaded.
inline const rt::Provider<std::optional<QString>> effectiveSelectedRegionUidProvider(
    "effectiveSelectedRegionUidProvider", &effectiveSelectedRegionUid);

// The region to connect with, or none: the automatic region, the saved
// record, or the region of that uid in the full, else the free list.
inline const rt::Provider<std::optional<Region>> selectedRegionProvider("selectedRegionProvider", &selectedRegion);

}  // namespace app
