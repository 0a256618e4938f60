/*
 * Builds log records under a logger's own name and hands them to the process-wide root. The shared
 * loggers are created on first use.
 */
#include "proxy_core/core/logger/logger.h"

#include <chrono>

#include "proxy_core/core/logger/log_root.h"
#include "runtime/error_text.h"

namespace proxy_core {

Logger& Logger::bootstrap() {
  static Logger l(QStringLiteral("bootstrap"));
  return l;
}
Logger& Logger::app() {
  static Logger l(QStringLiteral("app"));
  return l;
}
Logger& Logger::preferences() {
  static Logger l(QStringLiteral("preferences"));
  return l;
}

void Logger::error(const QString& message, const std::exception_ptr& error,
                   const std::optional<QString>& stackTrace) const {
  // A null exception pointer means no error text, so it is never passed on to be described.
  log(LogLevel::Error, message, error ? std::optional<QString>(rt::describeError(error)) : std::nullopt, stackTrace);
}

void Logger::log(LogLevel level, const QString& message, const std::optional<QString>& error,
                 const std::optional<QString>& stackTrace) const {
  // Checked here as well as in LogRoot::print(), to skip building a record that would be dropped.
  if (!LogRoot::isEnabled(level)) return;
  LogRoot::print(LogRecord{level, message, name_, std::chrono::system_clock::now(), error, stackTrace});
}

}  // namespace proxy_core
