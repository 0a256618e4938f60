/*
 * Reads the hardware UUID from the I/O Registry and the model code through sysctl. Each helper
 * answers an empty string on failure, so read() returns a Hardware value either way.
 */
#include "app/core/device/mac_device_platform.h"

#ifdef __APPLE__

#include <CoreFoundation/CoreFoundation.h>
#include <IOKit/IOKitLib.h>
#include <sys/sysctl.h>
#include <QSysInfo>
#include <vector>

namespace app {

namespace {

QString platformUuid() {
  // MACH_PORT_NULL selects the default main port on every macOS version.
  io_service_t expert = IOServiceGetMatchingService(MACH_PORT_NULL, IOServiceMatching("IOPlatformExpertDevice"));
  if (!expert) return {};
  QString uuid;
  CFTypeRef value = IORegistryEntryCreateCFProperty(expert, CFSTR(kIOPlatformUUIDKey), kCFAllocatorDefault, 0);
  if (value) {
    // The property arrives as an untyped reference, so its type is checked before the cast.
    if (CFGetTypeID(value) == CFStringGetTypeID()) {
      char buffer[128] = {};
      if (CFStringGetCString(static_cast<CFStringRef>(value), buffer, sizeof buffer, kCFStringEncodingUTF8))
        uuid = QString::fromUtf8(buffer);
    }
    // The Create call above handed over ownership of the value.
    CFRelease(value);
  }
  IOObjectRelease(expert);
  return uuid;
}

QString modelCode() {
  size_t size = 0;
  // The first call only asks for the size of the buffer that the second one fills.
  if (sysctlbyname("hw.model", nullptr, &size, nullptr, 0) != 0 || size == 0) return {};
  std::vector<char> buffer(size);
  if (sysctlbyname("hw.model", buffer.data(), &size, nullptr, 0) != 0) return {};
  return QString::fromUtf8(buffer.data()).trimmed();
}

}  // namespace

std::optional<DevicePlatform::Hardware> MacDevicePlatform::read() const {
  return Hardware{platformUuid(), modelCode()};
}

QString MacDevicePlatform::localHostName() const { return QSysInfo::machineHostName(); }

}  // namespace app

#endif
