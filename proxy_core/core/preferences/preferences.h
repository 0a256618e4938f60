/*
 * Declares boolean settings as providers, each tying a store key to the default used until a value
 * is stored. The key text is what finds a saved value, so changing it makes the setting read as
 * its default.
 */
#pragma once

#include "proxy_core/core/preferences/preferences_notifier.h"

namespace proxy_core {

// The proxy core's general settings.
class Preferences {
 public:
  static inline const auto silentStart = PreferencesNotifier<bool>::create(QStringLiteral("silent_start"), false);
  static inline const auto disableMemoryLimit =
      PreferencesNotifier<bool>::create(QStringLiteral("disable_memory_limit"), true);
  static inline const auto startedByUser = PreferencesNotifier<bool>::create(QStringLiteral("started_by_user"), false);
  static inline const auto markNewProfileActive =
      PreferencesNotifier<bool>::create(QStringLiteral("mark_new_profile_active"), true);
};

}  // namespace proxy_core
