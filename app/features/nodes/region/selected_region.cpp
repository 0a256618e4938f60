/*
 * Resolves which region is in use, first as a uid and then as a full record. A choice made in this
 * process outranks the stored one, and the stored record outranks the server lists. Sources still
 * loading or failed count as having no answer.
 */
#include "app/features/nodes/region/selected_region.h"

#include "app/features/nodes/region/region_lists.h"
#include "app/features/nodes/region/saved_region.h"
#include "app/features/nodes/region/selected_region_uid.h"

namespace app {

namespace {

std::optional<Region> find(const rt::AsyncValue<std::vector<Region>>& list, const QString& uid) {
  if (!list.hasData()) return std::nullopt;
  for (const auto& r : *list.valueOrNull())
    if (r.uid == uid) return r;
  return std::nullopt;
}

}  // namespace

std::optional<QString> effectiveSelectedRegionUid(rt::Ref& ref) {
  if (auto chosen = ref.watch(selectedRegionUidProvider)) return chosen;
  const auto saved = ref.watch(savedRegionUidProvider);
  // The loaded value may itself be none, when no uid was ever stored.
  if (saved.hasData()) return *saved.valueOrNull();
  return std::nullopt;
}

std::optional<Region> selectedRegion(rt::Ref& ref) {
  const auto uid = ref.watch(effectiveSelectedRegionUidProvider);
  if (!uid) return std::nullopt;
  if (*uid == QLatin1String(Region::kAutoUid)) return Region::automatic();
  // The stored flag describes the stored selection, so it must not override a uid chosen in this
  // process.
  if (!ref.watch(selectedRegionUidProvider)) {
    const auto isAuto = ref.watch(savedRegionIsAutoProvider);
    if (isAuto.hasData() && *isAuto.valueOrNull()) return Region::automatic();
  }
  const auto saved = ref.watch(savedRegionFullProvider);
  if (saved.hasData()) {
    // The record counts only if its uid matches: with "free_3" chosen and "all_7" stored, the
    // lists are searched instead.
    if (const auto& region = *saved.valueOrNull(); region && region->uid == *uid) return *region;
  }
  if (auto r = find(ref.watch(allRegionsProvider), *uid)) return r;
  return find(ref.watch(freeRegionsProvider), *uid);
}

}  // namespace app
