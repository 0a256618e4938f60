#pragma once

#include <QString>
#include <functional>

#include "app/features/nodes/region/region.h"
#include "runtime/provider/provider.h"

namespace app {

using SelectAutoRegion = std::function<rt::Task<void>()>;
using PersistRegionUid = std::function<rt::Task<void>(QString uid)>;
using PersistRegion = std::function<rt::Task<void>(Region region)>;

rt::Task<void> selectAutoRegion(rt::ProviderContainer* c);
rt::Task<void> persistRegionUid(rt::ProviderContainer* c, QString uid);
rt::Task<void> persistRegion(rt::ProviderContainer* c, Region region);

// Selects the automatic region, in the store and in memory.
inline const rt::Provider<SelectAutoRegion> selectAutoRegionProvider("selectAutoRegionProvider", [](rt::Ref& ref) {
  auto* c = &ref.container();
  return SelectAutoRegion([c] { return selectAutoRegion(c); });
});

// Stores a selected uid (and clears the stored auto flag).
inline const rt::Provider<PersistRegionUid> selectedRegionPersistorProvider(
    "selectedRegionPersistorProvider", [](rt::Ref& ref) {
      auto* c = &ref.container();
      return PersistRegionUid([c](QString uid) { return persistRegionUid(c, std::move(uid)); });
    });

// Stores a selected region's record and its auto flag.
inline const rt::Provider<PersistRegion> selectedRegionFullPersistorProvider(
    "selectedRegionFullPersistorProvider", [](rt::Ref& ref) {
      auto* c = &ref.container();
      return PersistRegion([c](Region region) { return persistRegion(c, std::move(region)); });
    });

}  // namespace app
