#pragma once

#include <QStringList>
#include <memory>

#include "proxy_core/core/logger/log_printer.h"

namespace spdlog {
class logger;
namespace sinks {
class sink;
}
}  // namespace spdlog

namespace proxy_core {

// Prints "10:20:30.123 [INFO]     [name] message" to the console, then the
// stack trace (if any) as a second output. The error object is not shown.
class ConsolePrinter : public LogPrinter {
 public:
  ConsolePrinter();  // standard output
  explicit ConsolePrinter(std::shared_ptr<spdlog::sinks::sink> sink);
  ~ConsolePrinter() override;

  void print(const LogRecord& record) override;

  // The outputs for one record, in order.
  static QStringList format(const LogRecord& record);

 private:
  std::shared_ptr<spdlog::logger> out_;
};

}  // namespace proxy_core
