#pragma once

#include <memory>

#include "proxy_core/core/preferences/preferences_entry.h"
#include "runtime/provider/provider.h"

namespace proxy_core {

// Whether the proxy core logs at debug level ("debug_mode"); by default only
// in the development environment. Read once by the start-up; no writes.
class DebugModeNotifier : public rt::Notifier<bool> {
 public:
  bool build() override;

 private:
  std::shared_ptr<PreferencesEntry<bool>> pref_;
};

inline const rt::NotifierProvider<DebugModeNotifier> debugModeNotifierProvider("debugModeNotifierProvider");

}  // namespace proxy_core
