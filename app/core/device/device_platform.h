#pragma once

#include <QString>
#include <memory>
#include <optional>

namespace app {

// The platform's device information: the hardware identity and the model
// code of this computer.
class DevicePlatform {
 public:
  struct Hardware {
    QString hardwareUuid;  // empty when the platform gives none
    QString model;
  };

  virtual ~DevicePlatform() = default;
  // None when this platform has no native implementation; throws rt::Error
  // when reading fails.
  virtual std::optional<Hardware> read() const = 0;
  // The local host name, empty when it cannot be read.
  virtual QString localHostName() const = 0;

  // The implementation for the platform this was built for.
  static std::unique_ptr<DevicePlatform> system();
};

}  // namespace app
