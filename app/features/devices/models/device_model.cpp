/*
 * Converts server items to devices and devices to JSON, tolerating several forms of the same
 * value. fromJson() reads each field through a helper that falls back where it can: a missing text
 * becomes empty, an unrecognised platform becomes `unknown`, and an unusable time becomes the
 * caller's `now`. Numeric times pass a range check before Qt converts them.
 */
#include "app/features/devices/models/device_model.h"

#include "app/core/network/json_payload.h"
#include "app/features/common/server_date_time.h"

namespace app::devices {

namespace {

// A key counts as missing when it is absent or null.
const nlohmann::json* member(const nlohmann::json& item, const char* key) {
  const auto it = item.find(key);
  return it == item.end() || it->is_null() ? nullptr : &*it;
}

// The fallback key is read only when the first is absent or null; an empty string under the first
// key still counts as present.
QString firstText(const nlohmann::json& item, const char* key, const char* fallback) {
  if (member(item, key)) return jsonText(item, key);
  if (member(item, fallback)) return jsonText(item, fallback);
  return {};
}

// True for the boolean true, the numbers 1 and 1.0 and the text "1". Anything else is false,
// including the text "true".
bool readIsSelf(const nlohmann::json& item) {
  const auto* v = member(item, "is_self");
  if (!v) return false;
  if (v->is_boolean()) return v->get<bool>();
  if (v->is_number_integer()) return v->get<std::int64_t>() == 1;
  if (v->is_number_float()) return v->get<double>() == 1.0;
  return v->is_string() && v->get_ref<const std::string&>() == "1";
}

// Beyond this distance from the epoch no date-time exists.
constexpr std::int64_t kMaxMs = 8'640'000'000'000'000;
// Larger numbers are milliseconds, the rest seconds: 1'700'000'000 is read as seconds,
// 1'700'000'000'000 as milliseconds. Exactly 10^12 still counts as seconds.
constexpr std::int64_t kMsThreshold = 1'000'000'000'000;

std::optional<QDateTime> fromEpochNumber(std::int64_t n) {
  const bool millis = n > kMsThreshold;
  // kMaxMs is in milliseconds, so seconds are compared with a thousandth of it. Negative numbers
  // always count as seconds: -8'640'000'000'001 is refused here.
  if (!millis && (n > kMaxMs / 1000 || n < -kMaxMs / 1000)) return std::nullopt;
  if (millis && n > kMaxMs) return std::nullopt;
  const QDateTime t =
      millis ? QDateTime::fromMSecsSinceEpoch(n, Qt::LocalTime) : QDateTime::fromSecsSinceEpoch(n, Qt::LocalTime);
  if (!t.isValid()) return std::nullopt;
  return t;
}

}  // namespace

QString devicePlatformName(DevicePlatform platform) {
  switch (platform) {
    case DevicePlatform::android:
      return QStringLiteral("android");
    case DevicePlatform::ios:
      return QStringLiteral("ios");
    case DevicePlatform::macos:
      return QStringLiteral("macos");
    case DevicePlatform::windows:
      return QStringLiteral("windows");
    case DevicePlatform::linux:
      return QStringLiteral("linux");
    case DevicePlatform::unknown:
      break;
  }
  return QStringLiteral("unknown");
}

DevicePlatform parseDevicePlatform(const QString& text) {
  const QString lower = text.toLower();
  // Comparing with devicePlatformName() keeps reading and writing on one spelling: "iOS" is
  // lowered to "ios" and matches. A new platform has to be added to this list as well as to the
  // switch above.
  for (auto p : {DevicePlatform::android, DevicePlatform::ios, DevicePlatform::macos, DevicePlatform::windows,
                 DevicePlatform::linux}) {
    if (lower == devicePlatformName(p)) return p;
  }
  return DevicePlatform::unknown;
}

QDateTime parseLastSeenAt(const nlohmann::json& item, const QDateTime& now) {
  const auto* v = member(item, "last_seen_at");
  if (!v) return now;
  if (v->is_string()) return parseServerDateTime(QString::fromStdString(v->get<std::string>())).value_or(now);
  // Tested before is_number_integer(), which is true for unsigned numbers too. The bound comes
  // before the cast because a value beyond the signed range would turn negative.
  if (v->is_number_unsigned()) {
    const auto u = v->get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(kMaxMs)) return now;
    return fromEpochNumber(static_cast<std::int64_t>(u)).value_or(now);
  }
  if (v->is_number_integer()) return fromEpochNumber(v->get<std::int64_t>()).value_or(now);
  return now;
}

QString DeviceModel::toString() const {
  return QStringLiteral("DeviceModel(id: ") + id + QStringLiteral(", name: ") + name +
         QStringLiteral(", platform: DevicePlatform.") + devicePlatformName(platform) +
         QStringLiteral(", lastSeenAt: ") + lastSeenAt.toString(Qt::ISODateWithMs) +
         QStringLiteral(", isCurrentDevice: ") + (isCurrentDevice ? QStringLiteral("true") : QStringLiteral("false")) +
         QLatin1Char(')');
}

nlohmann::json DeviceModel::toJson() const {
  // Writes the keys that fromJson() tries first, so its fallback keys are not needed to read this
  // back.
  return {{"id", id.toStdString()},
          {"device_name", name.toStdString()},
          {"platform", devicePlatformName(platform).toStdString()},
          {"last_seen_at", lastSeenAt.toString(Qt::ISODateWithMs).toStdString()},
          {"is_self", isCurrentDevice}};
}

DeviceModel DeviceModel::fromJson(const nlohmann::json& item, const QDateTime& now) {
  DeviceModel m;
  m.id = firstText(item, "id", "device_id");
  m.name = firstText(item, "device_name", "name");
  m.platform = member(item, "platform") ? parseDevicePlatform(jsonText(item, "platform")) : DevicePlatform::unknown;
  m.lastSeenAt = parseLastSeenAt(item, now);
  m.isCurrentDevice = readIsSelf(item);
  return m;
}

}  // namespace app::devices
