#pragma once

#include <QString>
#include <exception>
#include <optional>

#include "proxy_core/core/logger/log_level.h"
#include "proxy_core/core/logger/toolkit_error_report.h"

namespace proxy_core {

// A named logger. Fixed loggers: bootstrap(), app(), preferences(); classes
// log through Logger::named("ClassName") (generic classes include their type
// arguments, e.g. "PreferencesEntry<bool>").
class Logger {
 public:
  explicit Logger(QString name) : name_(std::move(name)) {}

  static Logger& bootstrap();
  static Logger& app();
  static Logger& preferences();
  static Logger named(const QString& name) { return Logger(name); }

  const QString& name() const { return name_; }

  void debug(const QString& message) const { log(LogLevel::Debug, message); }
  void info(const QString& message) const { log(LogLevel::Info, message); }
  void warning(const QString& message, const std::optional<QString>& error = std::nullopt,
               const std::optional<QString>& stackTrace = std::nullopt) const {
    log(LogLevel::Warning, message, error, stackTrace);
  }
  void error(const QString& message, const std::optional<QString>& error = std::nullopt,
             const std::optional<QString>& stackTrace = std::nullopt) const {
    log(LogLevel::Error, message, error, stackTrace);
  }
  // Convenience: the error's text from an exception.
  void error(const QString& message, const std::exception_ptr& error,
             const std::optional<QString>& stackTrace = std::nullopt) const;

  void log(LogLevel level, const QString& message, const std::optional<QString>& error = std::nullopt,
           const std::optional<QString>& stackTrace = std::nullopt) const;

  // The two error hooks; both log through app() at error level.
  static void logUiError(const ToolkitErrorReport& report);
  // Uncaught errors of tasks nobody awaits; answers true (handled).
  static bool logPlatformError(const std::exception_ptr& error, const QString& stackTrace);
  // Qt warnings and criticals go to logUiError, uncaught task errors to
  // logPlatformError.
  static void installErrorHooks();

 private:
  QString name_;
};

}  // namespace proxy_core
