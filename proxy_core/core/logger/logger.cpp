#include "proxy_core/core/logger/logger.h"

#include <QDebug>

#include "runtime/error_text.h"

namespace proxy_core {

QString logLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::All: return QStringLiteral("All");
    case LogLevel::Debug: return QStringLiteral("Debug");
    case LogLevel::Info: return QStringLiteral("Info");
    case LogLevel::Warning: return QStringLiteral("Warning");
    case LogLevel::Error: return QStringLiteral("Error");
    case LogLevel::Off: return QStringLiteral("Off");
  }
  return {};
}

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

void Logger::error(const QString& message, std::exception_ptr error, const std::optional<QString>& stackTrace) const {
  log(LogLevel::Error, message, rt::describeError(error), stackTrace);
}

// Provisional printer until the logger controller lands.
void Logger::log(LogLevel level, const QString& message, const std::optional<QString>& error,
                 const std::optional<QString>& stackTrace) const {
  qDebug().noquote() << "[" + logLevelName(level).toUpper() + "] [" + name_ + "] " + message
                     << (error ? *error : QString()) << (stackTrace ? *stackTrace : QString());
}

}  // namespace proxy_core
