/*
 * Asks Qt for the system's standard locations and prepares the ones the core writes to. A location
 * the system does not name raises an error, so no empty path gets into Directories.
 */
#include "proxy_core/core/directories/app_directories.h"

#include <QDir>
#include <QStandardPaths>

#include "proxy_core/core/directories/private_directory.h"
#include "proxy_core/core/logger/logger.h"
#include "runtime/error_text.h"

namespace proxy_core {

namespace {
QString writable(QStandardPaths::StandardLocation location, const char* what) {
  const QString path = QStandardPaths::writableLocation(location);
  if (path.isEmpty()) throw rt::Error(QStringLiteral("the system names no %1 directory").arg(QLatin1String(what)));
  return QDir::cleanPath(path);
}
}  // namespace

Directories AppDirectories::build() {
  const QString support = writable(QStandardPaths::AppDataLocation, "application support");
  const QString temp = writable(QStandardPaths::TempLocation, "temporary");
  Directories dirs{support, temp, support};
  Logger::named(QStringLiteral("AppDirectories")).debug(QStringLiteral("dirs: ") + dirs.toString());
  // The temporary directory is left out because it is the system's and its permissions are not
  // ours to change.
  ensurePrivateDirectory(dirs.baseDir);
  ensurePrivateDirectory(dirs.workingDir);
  return dirs;
}

QString AppDirectories::getDatabaseDirectory() {
#ifdef Q_OS_MACOS
  // Returned as it is, neither created nor restricted, since the user's other applications share
  // this folder.
  return QDir::homePath() + QStringLiteral("/Library");
#else
  QString dir = writable(QStandardPaths::AppDataLocation, "application support");
  ensurePrivateDirectory(dir);
  return dir;
#endif
}

}  // namespace proxy_core
