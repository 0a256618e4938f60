#pragma once

#include <QString>
#include <optional>

namespace proxy_core {

// An error report of the UI toolkit (a Qt warning or critical message).
struct ToolkitErrorReport {
  QString exceptionText;
  std::optional<QString> stackTrace;
  bool silent = false;
};

}  // namespace proxy_core
