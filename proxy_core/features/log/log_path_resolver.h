#pragma once

#include <QDir>
#include <QString>

#include "proxy_core/core/directories/app_directories.h"
#include "runtime/provider/provider.h"

namespace proxy_core {

// Names the two log files in the working directory: "app.log" is ours,
// "box.log" the engine's.
struct LogPathResolver {
  QString workingDir;

  QString appFile() const { return QDir(workingDir).filePath(QStringLiteral("app.log")); }
  QString coreFile() const { return QDir(workingDir).filePath(QStringLiteral("box.log")); }
  bool operator==(const LogPathResolver&) const = default;
};

inline const rt::Provider<LogPathResolver> logPathResolverProvider("logPathResolverProvider", [](rt::Ref& ref) {
  return LogPathResolver{ref.watch(appDirectoriesProvider).workingDir};
});

}  // namespace proxy_core
