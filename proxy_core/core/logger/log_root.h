#pragma once

#include <memory>

#include "proxy_core/core/logger/log_level.h"
#include "proxy_core/core/logger/log_printer.h"
#include "runtime/subscription.h"

namespace proxy_core {

// The process-wide end of every logger: the level filter and the root
// printer. Until a root printer is set nothing is printed. Any thread may
// log; records are printed one at a time, in the order they are made.
class LogRoot {
 public:
  static void setPrinter(std::shared_ptr<LogPrinter> printer);
  static std::shared_ptr<LogPrinter> printer();
  static void setLevel(LogLevel level);
  static LogLevel level();
  static bool isEnabled(LogLevel level);

  static void print(const LogRecord& record);

  // Extra printers that see every record that passes the level, after the
  // root printer, whether or not a root printer is set (tests capture with
  // these). Dropping the handle removes the printer.
  [[nodiscard]] static rt::Subscription addTap(std::shared_ptr<LogPrinter> printer);
};

}  // namespace proxy_core
