#pragma once

#include <optional>

#include "app/core/app_info/app_info.h"
#include "runtime/provider/provider.h"

namespace app {

// The app's identity once the start-up has loaded it; empty before.
class AppInfoState : public rt::Notifier<std::optional<AppInfo>> {
 public:
  std::optional<AppInfo> build() override { return std::nullopt; }
  void set(AppInfo info) { setState(std::move(info)); }
};

inline const rt::NotifierProvider<AppInfoState> appInfoStateProvider("appInfoStateProvider");

}  // namespace app
