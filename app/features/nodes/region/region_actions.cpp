/*
 * Writes the selection to shared preferences as a uid, a JSON record and an auto flag. A listed
 * region is stored by persistRegionUid followed by persistRegion, while selectAutoRegion stores
 * all three values itself and then updates the uid held in memory.
 */
#include "app/features/nodes/region/region_actions.h"

#include "app/features/nodes/region/region_preference_keys.h"
#include "app/features/nodes/region/selected_region_uid.h"
#include "proxy_core/core/preferences/shared_preferences_provider.h"

namespace app {

namespace {

QString key(const char* k) { return QString::fromLatin1(k); }

}  // namespace

rt::Task<void> persistRegionUid(rt::ProviderContainer* c, QString uid) {
  auto store = co_await c->future(proxy_core::sharedPreferencesProvider);
  store->setString(key(region_keys::kSelectedUid), uid);
  store->setBool(key(region_keys::kSelectedIsAuto), false);
}

rt::Task<void> persistRegion(rt::ProviderContainer* c, Region region) {
  auto store = co_await c->future(proxy_core::sharedPreferencesProvider);
  // The same function fills is_auto_selected inside the record, so the separate flag and the
  // record agree.
  const bool isAuto = region.savedAutoFlag();
  store->setString(key(region_keys::kSelectedJson), QString::fromStdString(region.toSavedJson().dump()));
  store->setBool(key(region_keys::kSelectedIsAuto), isAuto);
}

rt::Task<void> selectAutoRegion(rt::ProviderContainer* c) {
  auto store = co_await c->future(proxy_core::sharedPreferencesProvider);
  store->setString(key(region_keys::kSelectedUid), QString::fromLatin1(Region::kAutoUid));
  store->setBool(key(region_keys::kSelectedIsAuto), true);
  const Region automatic = Region::automatic();
  co_await persistRegion(c, automatic);
  // Set last, so the uid in memory changes only once the store has been written.
  c->notifier(selectedRegionUidProvider)->set(QString::fromLatin1(Region::kAutoUid));
}

}  // namespace app
