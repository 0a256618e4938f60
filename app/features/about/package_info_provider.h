#pragma once

#include "proxy_core/core/app_info/package_info.h"
#include "runtime/provider/provider.h"

namespace app {

// The platform's package information, read when the about page opens.
inline const rt::FutureProvider<proxy_core::PackageInfo> packageInfoProvider(
    "packageInfoProvider",
    [](rt::Ref&) -> rt::Task<proxy_core::PackageInfo> { co_return proxy_core::PackageInfo::fromPlatform(); },
    rt::Lifetime::AutoDispose);

}  // namespace app
