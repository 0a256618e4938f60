/*
 * Locates and loads the app's shared library and hands back its entry point. Path checks, load and
 * symbol lookup run in that order, and the first failure ends the call with a message for the
 * caller.
 */
#include "embedding/app_library.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace embedding {

QString AppLibrary::defaultPath() {
#if defined(Q_OS_MACOS)
  const QString file = QStringLiteral("libApp.dylib");
#else
  const QString file = QStringLiteral("libApp.so");
#endif
  // Needs a living QCoreApplication, from which Qt learns the folder.
  return QDir(QCoreApplication::applicationDirPath()).filePath(file);
}

std::expected<KrAppEntryPoint, QString> AppLibrary::open(const QString& path) {
  const QFileInfo info(path);
  // Only ever the exact file named: no search path may supply the app code.
  if (!info.isAbsolute()) return std::unexpected(QStringLiteral("app library path is not absolute: %1").arg(path));
  if (!info.isFile()) return std::unexpected(QStringLiteral("app library not found: %1").arg(path));
  library_.setFileName(info.absoluteFilePath());
  if (!library_.load())
    return std::unexpected(QStringLiteral("cannot load app library: %1").arg(library_.errorString()));
  // The cast is unchecked, so the exported function must have exactly the signature of
  // KrAppEntryPoint.
  auto entry = reinterpret_cast<KrAppEntryPoint>(library_.resolve(kAppEntryPointSymbol));
  if (!entry) {
    return std::unexpected(QStringLiteral("app library has no entry point %1: %2")
                               .arg(QLatin1String(kAppEntryPointSymbol), library_.errorString()));
  }
  return entry;
}

}  // namespace embedding
