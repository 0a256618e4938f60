/*
 * Chooses the device-information implementation at compile time: the preprocessor leaves a single
 * return in the factory, and the caller owns the object it gets.
 */
#include "app/core/device/device_platform.h"

#include <QSysInfo>

#include "app/core/device/linux_device_platform.h"
#include "app/core/device/mac_device_platform.h"

namespace app {

namespace {

// A platform without a native implementation of its own.
class NoDevicePlatform final : public DevicePlatform {
 public:
  // None, unlike a Hardware with empty fields, says there is no native reading here.
  std::optional<Hardware> read() const override { return std::nullopt; }
  QString localHostName() const override { return QSysInfo::machineHostName(); }
};

}  // namespace

std::unique_ptr<DevicePlatform> DevicePlatform::system() {
#if defined(__APPLE__)
  return std::make_unique<MacDevicePlatform>();
#elif defined(__linux__)
  return std::make_unique<LinuxDevicePlatform>();
#else
  return std::make_unique<NoDevicePlatform>();
#endif
}

}  // namespace app
