/*
 * Passes each log record to the console and then to a list of named printers. Start-up first makes
 * a bare console printer the root, then replaces it with a controller that also writes the app log
 * file, and last sets the final level. After init() both LogRoot and a mutex-guarded global hold
 * that controller, so instance() can hand it out while records flow through print().
 */
#include "proxy_core/core/logger/logger_controller.h"

#include <mutex>

#include "proxy_core/core/logger/file_log_printer.h"
#include "proxy_core/core/logger/log_root.h"

namespace proxy_core {

namespace {
std::mutex g_instanceMutex;
std::shared_ptr<LoggerController> g_instance;
}  // namespace

LoggerController::LoggerController(std::shared_ptr<LogPrinter> console, NamedPrinters printers)
    : console_(std::move(console)), printers_(std::move(printers)) {}

void LoggerController::preInit() {
  LogRoot::setLevel(LogLevel::All);
  LogRoot::setPrinter(std::make_shared<ConsolePrinter>());
}

void LoggerController::init(const QString& appLogPath) {
  auto controller = std::make_shared<LoggerController>(
      std::make_shared<ConsolePrinter>(),
      NamedPrinters{{QStringLiteral("app"), std::make_shared<FileLogPrinter>(appLogPath)}});
  {
    // Only the pointer swap happens under the lock; the printers are built before it and LogRoot
    // is called after its release.
    std::lock_guard lock(g_instanceMutex);
    g_instance = controller;
  }
  LogRoot::setLevel(LogLevel::All);
  LogRoot::setPrinter(controller);
}

void LoggerController::postInit(bool debugMode) {
  // Records never get a stack trace captured for them, nor caller details;
  // only the level is left to set.
  LogRoot::setLevel(debugMode ? LogLevel::All : LogLevel::Info);
}

std::shared_ptr<LoggerController> LoggerController::instance() {
  std::lock_guard lock(g_instanceMutex);
  return g_instance;
}

void LoggerController::print(const LogRecord& record) {
  // A null console is skipped, but the named printers are called unchecked, so that list must not
  // hold null.
  if (console_) console_->print(record);
  for (const auto& [_, printer] : printers_) printer->print(record);
}

std::shared_ptr<LogPrinter> LoggerController::printer(const QString& name) const {
  for (const auto& [n, printer] : printers_)
    if (n == name) return printer;
  return nullptr;
}

rt::Subscription LoggerController::addPrinterForTests(std::shared_ptr<LogPrinter> printer) {
  return LogRoot::addTap(std::move(printer));
}

}  // namespace proxy_core
