#pragma once

#include <QString>
#include <exception>
#include <optional>

#include "proxy_core/core/logger/log_level.h"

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
  void error(const QString& message, std::exception_ptr error, const std::optional<QString>& stackTrace = std::nullopt) const;

  void log(LogLevel level, const QString& message, const std::optional<QString>& error = std::nullopt,
           const std::optional<QString>& stackTrace = std::nullopt) const;

 private:
  QString name_;
};

}  // namespace proxy_core
