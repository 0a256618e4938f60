#pragma once

#include "app/core/device/device_platform.h"

namespace app {

// macOS: the hardware UUID (IOPlatformUUID) and the model code (hw.model).
class MacDevicePlatform final : public DevicePlatform {
 public:
  std::optional<Hardware> read() const override;
  QString localHostName() const override;
};

}  // namespace app
