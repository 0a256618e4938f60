#pragma once

#include <QString>
#include <memory>
#include <optional>

#include "app/core/device/device_platform.h"
#include "runtime/task.h"

namespace proxy_core {
class SharedPreferences;
}

namespace app {

// The device identifier and display name that every API request carries:
// derived once from the hardware identity, kept in the preferences store
// ("device_unique_id", "device_display_name") and cached in the process.
class DeviceInfo {
 public:
  explicit DeviceInfo(std::unique_ptr<DevicePlatform> platform = DevicePlatform::system());
  static DeviceInfo& instance();

  // The store this process-wide object uses (set by the start-up).
  void setPreferences(std::shared_ptr<proxy_core::SharedPreferences> prefs) { prefs_ = std::move(prefs); }

  // Completes when identifier and name are cached; a failing read or write
  // of the preferences store fails it.
  rt::Task<void> ensureInitialized();

  const std::optional<QString>& deviceId() const { return deviceId_; }
  // The cached display name, or the fall-back name when none is cached.
  QString deviceName() const;

  // "qz_" + 30-bit one-at-a-time hash + "_" + length in UTF-16 code units.
  static QString _shortHash(const QString& s);
  // The identifier derived from the hardware; empty when there is none.
  QString _generateDeviceId() const;
  QString _generateDeviceName() const;
  QString _fallbackDeviceName() const;

 private:
  static DeviceInfo* _instance;

  std::unique_ptr<DevicePlatform> platform_;
  std::shared_ptr<proxy_core::SharedPreferences> prefs_;
  std::optional<QString> deviceId_;
  std::optional<QString> deviceName_;
};

}  // namespace app
