#include "proxy_core/core/app_info/app_info.h"

#include <QSysInfo>

#include "proxy_core/core/app_info/package_info.h"

namespace proxy_core {

AppInfoEntity AppInfo::build() {
  const Environment environment = ref().watch(environmentProvider);
  const PackageInfo package = PackageInfo::fromPlatform();
  return AppInfoEntity{
      .name = package.appName,
      .packageName = package.packageName,
      .version = package.version,
      .buildNumber = package.buildNumber,
      .release = Release::read(),
      // The product speaks of itself as a macOS app to its peers.
      .operatingSystem = QStringLiteral("macos"),
      .operatingSystemVersion = QSysInfo::prettyProductName(),
      .environment = environment,
  };
}

}  // namespace proxy_core
