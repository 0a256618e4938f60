#pragma once

#include <QDateTime>
#include <QString>
#include <chrono>
#include <optional>

#include "proxy_core/core/database/sql/sql_value.h"

namespace proxy_core::column_codecs {

// Booleans are 1 or 0; any non-zero integer reads as true.
SqlValue encodeBool(bool value);
bool decodeBool(const SqlValue& value);

// A UTC time is "yyyy-MM-ddTHH:mm:ss.zzzZ"; any other time is written
// without "Z", then a blank and its offset from UTC ("+08:00").
QString encodeDateTime(const QDateTime& value);
// A text with an offset becomes local time; without one it is UTC.
QDateTime decodeDateTime(const QString& text);

// Durations are whole seconds, fractions cut off.
std::int64_t encodeDuration(std::chrono::milliseconds value);
std::chrono::milliseconds decodeDuration(std::int64_t seconds);

std::int64_t requireInt(const SqlValue& value);
std::optional<std::int64_t> optionalInt(const SqlValue& value);
QString requireText(const SqlValue& value);
std::optional<QString> optionalText(const SqlValue& value);

template <class T>
SqlValue nullable(const std::optional<T>& value) {
  if (!value) return std::monostate{};
  return SqlValue(*value);
}

}  // namespace proxy_core::column_codecs
