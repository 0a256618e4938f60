#pragma once

#include <QString>
#include <optional>

#include "app/features/update/app_update_info.h"
#include "runtime/provider/provider.h"

namespace app {

// The update check. Its state starts as none; each check stands alone.
class AppUpdate : public rt::AsyncNotifier<std::optional<AppUpdateInfo>> {
 public:
  rt::Task<std::optional<AppUpdateInfo>> build() override;

  // Sends the app's version; the server's answer, or none on any failure.
  rt::Task<std::optional<AppUpdateInfo>> checkNow();

  // The short version of the package ("1.2.3" of "1.2.3+45").
  static QString appVersion();
};

inline const rt::AsyncNotifierProvider<AppUpdate> appUpdateProvider("appUpdateProvider", rt::Lifetime::AutoDispose);

}  // namespace app
