#pragma once

#include <QDateTime>
#include <QString>
#include <nlohmann/json.hpp>

// GNU dialects (and moc's copy of the compiler's definitions) predefine
// `linux` as 1, which would turn the enumerator below into a number.
#ifdef linux
#undef linux
#endif

namespace app::devices {

// The device-management types live in their own namespace: app::DevicePlatform
// already names the hardware-identity interface of this computer.
enum class DevicePlatform { android, ios, macos, windows, linux, unknown };

QString devicePlatformName(DevicePlatform platform);
// Lower-cased, then matched exactly against the five names; `unknown` else.
DevicePlatform parseDevicePlatform(const QString& text);

// One device on which the account is signed in, as the server lists it.
struct DeviceModel {
  QString id;
  QString name;
  DevicePlatform platform = DevicePlatform::unknown;
  QDateTime lastSeenAt;
  bool isCurrentDevice = false;

  bool operator==(const DeviceModel&) const = default;

  QString toString() const;
  nlohmann::json toJson() const;
  // Reads a server item leniently; `now` stands for a missing or unreadable
  // "last_seen_at".
  static DeviceModel fromJson(const nlohmann::json& item, const QDateTime& now);
};

// "last_seen_at": ISO text, or seconds (milliseconds above 10^12) since the
// epoch; `now` for anything else.
QDateTime parseLastSeenAt(const nlohmann::json& item, const QDateTime& now);

}  // namespace app::devices
