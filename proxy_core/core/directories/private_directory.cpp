/*
 * Makes sure a directory exists and is open to its owner alone, throwing at the first step that
 * fails.
 */
#include "proxy_core/core/directories/private_directory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "runtime/error_text.h"

namespace proxy_core {

void ensurePrivateDirectory(const QString& path) {
  if (path.isEmpty()) throw rt::Error(QStringLiteral("directory path is empty"));
  QFileInfo info(path);
  if (info.exists() && !info.isDir()) throw rt::Error(QStringLiteral("not a directory: %1").arg(path));
  if (!info.exists() && !QDir().mkpath(path)) throw rt::Error(QStringLiteral("cannot create directory %1").arg(path));
  // Runs for directories that already existed too, so wider permissions are narrowed on every
  // call. The execute bit is what lets the owner enter the directory.
  if (!QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
    throw rt::Error(QStringLiteral("cannot restrict access to directory %1").arg(path));
}

}  // namespace proxy_core
