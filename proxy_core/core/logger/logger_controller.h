#pragma once

#include <QString>
#include <memory>
#include <utility>
#include <vector>

#include "proxy_core/core/logger/console_printer.h"
#include "proxy_core/core/logger/log_printer.h"
#include "runtime/subscription.h"

namespace proxy_core {

// Sends every record to the console and then to each further printer ("app":
// the app log file). One controller exists per process; start-up drives its
// three stages: preInit, init (once the working directory is known) and
// postInit (once the stored debug mode is known).
class LoggerController : public LogPrinter {
 public:
  using NamedPrinters = std::vector<std::pair<QString, std::shared_ptr<LogPrinter>>>;

  LoggerController(std::shared_ptr<LogPrinter> console, NamedPrinters printers);

  // The console printer becomes the root printer, all levels printed.
  static void preInit();
  // Console plus the app log at `appLogPath`; this controller becomes the
  // single instance and the root printer, all levels printed.
  static void init(const QString& appLogPath);
  // Level all in debug mode, otherwise info. Completes at once.
  static void postInit(bool debugMode);

  // The single instance; null before init.
  static std::shared_ptr<LoggerController> instance();

  void print(const LogRecord& record) override;
  std::shared_ptr<LogPrinter> printer(const QString& name) const;

  // Tests: a printer that receives every record that passes the level, in
  // any set-up stage (also before preInit). Dropping the handle removes it.
  [[nodiscard]] static rt::Subscription addPrinterForTests(std::shared_ptr<LogPrinter> printer);

 private:
  std::shared_ptr<LogPrinter> console_;
  NamedPrinters printers_;
};

}  // namespace proxy_core
