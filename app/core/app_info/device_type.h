/*
 * Names the three device classes, bare for data and prefixed for debug text.
 */
#pragma once

#include <QString>

namespace app {

enum class DeviceType { phone, tablet, desktop };

// "phone", "tablet", "desktop"
inline QString deviceTypeName(DeviceType t) {
  switch (t) {
    case DeviceType::tablet:
      return QStringLiteral("tablet");
    case DeviceType::desktop:
      return QStringLiteral("desktop");
    case DeviceType::phone:
      break;
  }
  // Phone and a value outside the enumerators both end here, so the name is never empty.
  return QStringLiteral("phone");
}

// "DeviceType.phone"
inline QString toString(DeviceType t) { return QStringLiteral("DeviceType.") + deviceTypeName(t); }

}  // namespace app
