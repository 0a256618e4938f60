#pragma once

#include <QString>

namespace proxy_core {

// Levels of the logging facility; a record prints when its rank is at least
// the configured rank.
enum class LogLevel { All = 0, Debug = 2, Info = 4, Warning = 8, Error = 16, Off = 100 };

QString logLevelName(LogLevel level);  // "Debug", "Info", ...

}  // namespace proxy_core
