/*
 * Reads the application object's static properties, so the host must set them before the first
 * call.
 */
#include "proxy_core/core/app_info/package_info.h"

#include <QCoreApplication>

namespace proxy_core {

PackageInfo PackageInfo::fromPlatform() {
  const QString fullVersion = QCoreApplication::applicationVersion();
  // In "1.2.3+45" the plus is at 5: left(5) is "1.2.3", mid(6) is "45".
  const auto plus = fullVersion.indexOf(QLatin1Char('+'));
  return PackageInfo{
      .appName = QCoreApplication::applicationName(),
      .packageName = QCoreApplication::organizationDomain(),
      .version = plus < 0 ? fullVersion : fullVersion.left(plus),
      .buildNumber = plus < 0 ? fullVersion : fullVersion.mid(plus + 1),
  };
}

}  // namespace proxy_core
