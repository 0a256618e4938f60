#pragma once

#include "app/core/device/device_platform.h"

namespace app {

// Linux: the machine id and the DMI product name.
class LinuxDevicePlatform final : public DevicePlatform {
 public:
  // Files to read (tests point them elsewhere).
  explicit LinuxDevicePlatform(QString machineIdPath = QStringLiteral("/etc/machine-id"),
                               QString productNamePath = QStringLiteral("/sys/class/dmi/id/product_name"));
  std::optional<Hardware> read() const override;
  QString localHostName() const override;

 private:
  QString machineIdPath_;
  QString productNamePath_;
};

}  // namespace app
