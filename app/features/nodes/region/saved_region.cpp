/*
 * Loads the stored region selection from the shared preferences, one coroutine per entry. Each
 * awaits the preferences store first, so a store that fails to open surfaces as that coroutine's
 * exception.
 */
#include "app/features/nodes/region/saved_region.h"

#include "app/features/nodes/region/region_preference_keys.h"
#include "proxy_core/core/preferences/shared_preferences_provider.h"

namespace app {

rt::Task<std::optional<QString>> readSavedRegionUid(rt::Ref& ref) {
  auto store = co_await ref.future(proxy_core::sharedPreferencesProvider);
  co_return store->getString(QString::fromLatin1(region_keys::kSelectedUid));
}

rt::Task<bool> readSavedRegionIsAuto(rt::Ref& ref) {
  auto store = co_await ref.future(proxy_core::sharedPreferencesProvider);
  // A missing flag counts as a selection that is not automatic.
  co_return store->getBool(QString::fromLatin1(region_keys::kSelectedIsAuto)).value_or(false);
}

rt::Task<std::optional<Region>> readSavedRegionFull(rt::Ref& ref) {
  auto store = co_await ref.future(proxy_core::sharedPreferencesProvider);
  const auto text = store->getString(QString::fromLatin1(region_keys::kSelectedJson));
  // With nothing stored there is no text to parse, so the answer is none.
  if (!text) co_return std::nullopt;
  co_return Region::fromSavedJson(*text);
}

}  // namespace app
