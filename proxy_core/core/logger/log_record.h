#pragma once

#include <QString>
#include <chrono>
#include <optional>

#include "proxy_core/core/logger/log_level.h"

namespace proxy_core {

// One log record as the printers see it. The time keeps microseconds, which
// the line formats show.
struct LogRecord {
  LogLevel level = LogLevel::Info;
  QString message;
  QString loggerName;
  std::chrono::system_clock::time_point time;
  std::optional<QString> error;
  std::optional<QString> stackTrace;
};

}  // namespace proxy_core
