/*
 * Reads the stored debug flag through an entry made on the first build and reused later;
 * requireValue() needs the preferences store to be loaded by then.
 */
#include "proxy_core/core/preferences/debug_mode_notifier.h"

#include "proxy_core/core/app_info/environment.h"
#include "proxy_core/core/preferences/shared_preferences_provider.h"

namespace proxy_core {

bool DebugModeNotifier::build() {
  if (!pref_) {
    auto store = ref().read(sharedPreferencesProvider).requireValue();
    const bool dev = ref().read(environmentProvider) == Environment::dev;
    pref_ = std::make_shared<PreferencesEntry<bool>>(std::move(store), QStringLiteral("debug_mode"), dev);
  }
  return pref_->read();
}

}  // namespace proxy_core
