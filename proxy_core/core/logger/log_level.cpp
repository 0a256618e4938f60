/*
 * Maps log levels to the names that the line formats use, whole or shortened to the first letter.
 */
#include "proxy_core/core/logger/log_level.h"

namespace proxy_core {

QString logLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::All:
      return QStringLiteral("All");
    case LogLevel::Debug:
      return QStringLiteral("Debug");
    case LogLevel::Info:
      return QStringLiteral("Info");
    case LogLevel::Warning:
      return QStringLiteral("Warning");
    case LogLevel::Error:
      return QStringLiteral("Error");
    case LogLevel::Off:
      return QStringLiteral("Off");
  }
  // Reached only by a value outside the enumeration.
  return {};
}

}  // namespace proxy_core
