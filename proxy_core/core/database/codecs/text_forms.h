#pragma once

#include <QDateTime>
#include <QString>
#include <chrono>
#include <optional>

namespace proxy_core::text_forms {

// "2024-05-01 10:20:30.000" for a local time, with "Z" appended for UTC.
QString dateTime(const QDateTime& value);
// "2:00:00.000000": hours, minutes, seconds and microseconds.
QString duration(std::chrono::milliseconds value);
QString boolean(bool value);

inline QString orNull(const std::optional<QString>& v) { return v ? *v : QStringLiteral("null"); }
inline QString orNull(const std::optional<std::int64_t>& v) { return v ? QString::number(*v) : QStringLiteral("null"); }
inline QString orNull(const std::optional<QDateTime>& v) { return v ? dateTime(*v) : QStringLiteral("null"); }
inline QString orNull(const std::optional<std::chrono::milliseconds>& v) {
  return v ? duration(*v) : QStringLiteral("null");
}

}  // namespace proxy_core::text_forms
