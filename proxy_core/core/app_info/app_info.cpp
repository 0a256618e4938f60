#include "proxy_core/core/app_info/app_info.h"

#include <QCoreApplication>
#include <QSysInfo>

namespace proxy_core {

AppInfoEntity AppInfo::build() {
  const Environment environment = ref().watch(environmentProvider);
  // The package information is what the host set on the application object:
  // a version of the form "1.2.3+45" carries its build number after the "+".
  const QString fullVersion = QCoreApplication::applicationVersion();
  const auto plus = fullVersion.indexOf(QLatin1Char('+'));
  const QString version = plus < 0 ? fullVersion : fullVersion.left(plus);
  const QString buildNumber = plus < 0 ? fullVersion : fullVersion.mid(plus + 1);
  return AppInfoEntity{
      .name = QCoreApplication::applicationName(),
      .packageName = QCoreApplication::organizationDomain(),
      .version = version,
      .buildNumber = buildNumber,
      .release = Release::read(),
      // The product speaks of itself as a macOS app to its peers.
      .operatingSystem = QStringLiteral("macos"),
      .operatingSystemVersion = QSysInfo::prettyProductName(),
      .environment = environment,
  };
}

}  // namespace proxy_core
