#pragma once

#include "proxy_core/core/app_info/app_info_entity.h"
#include "runtime/provider/provider.h"

namespace proxy_core {

// The proxy core's view of the running application, computed once per
// container. Fails with "override environmentProvider" without an override.
class AppInfo : public rt::Notifier<AppInfoEntity> {
 public:
  AppInfoEntity build() override;
};

inline const rt::NotifierProvider<AppInfo> appInfoProvider("appInfoProvider");

}  // namespace proxy_core
