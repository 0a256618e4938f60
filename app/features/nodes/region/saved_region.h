/*
 * Publishes the three parts of the stored region selection as separate asynchronous providers.
 * Each loads and can fail on its own, so a consumer may see the uid before the record and has to
 * check each one for data.
 */
#pragma once

#include <QString>
#include <optional>

#include "app/features/nodes/region/region.h"
#include "runtime/provider/provider.h"

namespace app {

rt::Task<std::optional<QString>> readSavedRegionUid(rt::Ref& ref);
rt::Task<bool> readSavedRegionIsAuto(rt::Ref& ref);
rt::Task<std::optional<Region>> readSavedRegionFull(rt::Ref& ref);

// What the preferences store holds of the selection, read once (until
// invalidated).
inline const rt::FutureProvider<std::optional<QString>> savedRegionUidProvider("savedRegionUidProvider",
                                                                               &readSavedRegionUid);
// Holds false when no flag is stored, so only the loading state tells "not read yet" apart.
inline const rt::FutureProvider<bool> savedRegionIsAutoProvider("savedRegionIsAutoProvider", &readSavedRegionIsAuto);
inline const rt::FutureProvider<std::optional<Region>> savedRegionFullProvider("savedRegionFullProvider",
                                                                               &readSavedRegionFull);

}  // namespace app
