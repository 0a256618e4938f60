#pragma once

#include <QHashFunctions>
#include <QSizeF>
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

#include "app/core/app_info/device_type.h"

namespace app {

// What the running app is, as the About page and the API parameters see it.
struct AppInfo {
  QString appName;
  QString packageName;
  QString version;
  QString buildNumber;
  QString platform;
  DeviceType deviceType = DeviceType::phone;

  bool operator==(const AppInfo&) const = default;
  QString toString() const;
  nlohmann::ordered_json toJson() const;
};

inline size_t qHash(const AppInfo& i, size_t seed = 0) {
  return qHashMulti(seed, i.appName, i.packageName, i.version, i.buildNumber, i.platform,
                    static_cast<int>(i.deviceType));
}

// The package information and the device type, platform "macos".
AppInfo loadAppInfo();

// The device type of the first top-level window; phone when there is none.
DeviceType _detectDeviceType();
// The rule itself, on the first view's logical size (none: no view).
DeviceType detectDeviceType(std::optional<QSizeF> logicalSize);

}  // namespace app
