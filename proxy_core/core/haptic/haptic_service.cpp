/*
 * Keeps the on/off setting for haptic feedback and passes an impact on to the platform only while
 * that setting is on.
 */
#include "proxy_core/core/haptic/haptic_service.h"

#include "proxy_core/core/preferences/shared_preferences_provider.h"

namespace proxy_core {

bool HapticService::build() {
  const auto& prefs = ref().read(sharedPreferencesProvider);
  // Without a loaded store the answer is on, the same as for an absent key.
  if (const auto* store = prefs.valueOrNull(); store && *store)
    return (*store)->getBool(QStringLiteral("haptic_feedback")).value_or(true);
  return true;
}

rt::Task<void> HapticService::impact(HapticImpact impact) {
  auto self = this->self<HapticService>();
  if (!state()) co_return;
  auto platform = ref().read(hapticPlatformProvider);
  co_await platform->impact(impact);
}

}  // namespace proxy_core
