/*
 * Collects the app's identity and prints it in two forms, a debug string and ordered JSON.
 * loadAppInfo joins the platform's package data with a device type taken from the first top-level
 * window; the size rule sits apart in detectDeviceType and needs no running GUI. The result is a
 * plain value, a snapshot that a later change of the window does not alter.
 */
#include "app/core/app_info/app_info.h"

#include <QGuiApplication>
#include <QWindow>
#include <cmath>

#include "proxy_core/core/app_info/package_info.h"

namespace app {

QString AppInfo::toString() const {
  return QStringLiteral("AppInfo(appName: ") + appName + QStringLiteral(", packageName: ") + packageName +
         QStringLiteral(", version: ") + version + QStringLiteral(", buildNumber: ") + buildNumber +
         QStringLiteral(", platform: ") + platform + QStringLiteral(", deviceType: ") + app::toString(deviceType) +
         QLatin1Char(')');
}

nlohmann::ordered_json AppInfo::toJson() const {
  return nlohmann::ordered_json{
      {"appName", appName.toStdString()},   {"packageName", packageName.toStdString()},
      {"version", version.toStdString()},   {"buildNumber", buildNumber.toStdString()},
      {"platform", platform.toStdString()}, {"deviceType", deviceTypeName(deviceType).toStdString()},
  };
}

AppInfo loadAppInfo() {
  const auto package = proxy_core::PackageInfo::fromPlatform();
  return AppInfo{
      .appName = package.appName,
      .packageName = package.packageName,
      .version = package.version,
      .buildNumber = package.buildNumber,
      .platform = QStringLiteral("macos"),
      .deviceType = _detectDeviceType(),
  };
}

DeviceType detectDeviceType(std::optional<QSizeF> logicalSize) {
  if (!logicalSize) return DeviceType::phone;
  const double w = logicalSize->width();
  const double h = logicalSize->height();
  // When either side is NaN the height decides, and a NaN height fails both comparisons and gives
  // phone. Otherwise the shorter side counts: 1280 x 800 has shortest 800 and is a tablet, and so
  // is 800 x 1280.
  const double shortest = (std::isnan(w) || std::isnan(h)) ? h : std::min(w, h);
  if (shortest >= 900) return DeviceType::desktop;
  if (shortest >= 600) return DeviceType::tablet;
  return DeviceType::phone;
}

DeviceType _detectDeviceType() {
  // Qt reports window sizes in logical units already.
  const auto windows = QGuiApplication::topLevelWindows();
  if (windows.isEmpty()) return detectDeviceType(std::nullopt);
  return detectDeviceType(QSizeF(windows.first()->size()));
}

}  // namespace app
