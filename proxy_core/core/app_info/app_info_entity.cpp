/*
 * Turns the entity's fields into three one-way texts, for requests, for people and for logs;
 * nothing here parses them back.
 */
#include "proxy_core/core/app_info/app_info_entity.h"

namespace proxy_core {

// Leaves out the build number and the system version, so builds of one version send the same text.
QString AppInfoEntity::userAgent() const {
  return QStringLiteral("PloverNext/") + version + QStringLiteral(" (") + operatingSystem +
         QStringLiteral(") like ClashMeta v2ray sing-box");
}

// Version 1.2.3, build 45, dev, general release gives "v1.2.3 (45) [dev]" after the name, then
// "general release".
QString AppInfoEntity::format() const {
  return name + QStringLiteral(" v") + version + QStringLiteral(" (") + buildNumber + QStringLiteral(") [") +
         environmentName(environment) + QStringLiteral("]\n") + release.name() + QStringLiteral(" release\n") +
         operatingSystem + QStringLiteral(" [") + operatingSystemVersion + QStringLiteral("]");
}

// The free toString(Environment) needs its namespace below, because this member hides it.
QString AppInfoEntity::toString() const {
  return QStringLiteral("AppInfoEntity(name: ") + name + QStringLiteral(", packageName: ") + packageName +
         QStringLiteral(", version: ") + version + QStringLiteral(", buildNumber: ") + buildNumber +
         QStringLiteral(", release: ") + release.toString() + QStringLiteral(", operatingSystem: ") + operatingSystem +
         QStringLiteral(", operatingSystemVersion: ") + operatingSystemVersion + QStringLiteral(", environment: ") +
         proxy_core::toString(environment) + QStringLiteral(")");
}

}  // namespace proxy_core
