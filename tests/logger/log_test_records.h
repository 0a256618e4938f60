/*
 * Builds log records with a fixed time of day, so tests can compare complete lines.
 */
#pragma once

#include <QDateTime>
#include <chrono>

#include "proxy_core/core/logger/log_record.h"

namespace logger_test {

// A local time of day on a fixed date, with microseconds.
inline std::chrono::system_clock::time_point localTime(int h, int m, int s, int ms, int us) {
  // Built as local time, so the printed hour is the same in whatever time zone the tests run.
  const QDateTime dt(QDate(2024, 5, 6), QTime(h, m, s, ms));
  // QDateTime goes no finer than milliseconds, so the microseconds are added afterwards.
  return std::chrono::system_clock::time_point(std::chrono::milliseconds(dt.toMSecsSinceEpoch()) +
                                               std::chrono::microseconds(us));
}

// The time is 10:20:30.123456 for each record; expected texts in the tests depend on it.
inline proxy_core::LogRecord record(proxy_core::LogLevel level, QString name, QString message,
                                    std::optional<QString> error = std::nullopt,
                                    std::optional<QString> trace = std::nullopt) {
  return proxy_core::LogRecord{
      level, std::move(message), std::move(name), localTime(10, 20, 30, 123, 456), std::move(error), std::move(trace)};
}

}  // namespace logger_test
