#pragma once

#include <QString>

namespace proxy_core {

// Where the proxy core keeps its files: the base and working directory are
// the application-support directory, the temporary one the system's.
struct Directories {
  QString baseDir;
  QString tempDir;
  QString workingDir;

  bool operator==(const Directories&) const = default;
  QString toString() const {
    return QStringLiteral("(baseDir: %1, tempDir: %2, workingDir: %3)").arg(baseDir, tempDir, workingDir);
  }
};

}  // namespace proxy_core
