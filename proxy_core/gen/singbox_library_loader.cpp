/*
 * Works out one absolute path, opens the engine library there under a mutex and hands later
 * callers the same shared wrapper. A failure throws before g_library is set, and openProblem turns
 * that exception into text.
 */
#include "proxy_core/gen/singbox_library_loader.h"

#include <dlfcn.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <mutex>

#include "proxy_core/core/logger/logger.h"
#include "runtime/error_text.h"

namespace proxy_core {

namespace {

#ifdef Q_OS_MACOS
constexpr auto kFileName = "libcore.dylib";
#else
constexpr auto kFileName = "libcore.so";
#endif

std::mutex g_mutex;
std::shared_ptr<SingboxNativeLibrary> g_library;
std::optional<QString> g_pathOverride;

}  // namespace

QString SingboxLibraryLoader::defaultPath() {
  QString dir = QCoreApplication::applicationDirPath();
  // Only the variable's presence counts, so even an empty value switches: off macOS, /opt/app then
  // gives /opt/app/libcore/libcore.so instead of /opt/app/libcore.so.
  if (qEnvironmentVariableIsSet("QINGSUN_TEST_MODE")) dir += QStringLiteral("/libcore");
  return QDir::cleanPath(dir + QLatin1Char('/') + QLatin1String(kFileName));
}

std::shared_ptr<SingboxNativeLibrary> SingboxLibraryLoader::library() {
  std::lock_guard lock(g_mutex);
  if (g_library) return g_library;
  const QString path = g_pathOverride.value_or(defaultPath());
  Logger::named(QStringLiteral("FFISingboxService"))
      .debug(QStringLiteral("singbox native libs path: \"%1\"").arg(path));
  // dlopen would search the loader's path for a bare name; only ever pass an
  // absolute one.
  if (!QDir::isAbsolutePath(path)) throw rt::Error(QStringLiteral("engine library path is not absolute: ") + path);
  // Clears any older error, so that the text read below belongs to this open.
  dlerror();
  // RTLD_NOW binds undefined functions here, so an unmet dependency fails the open rather than a
  // later call; RTLD_LOCAL keeps the engine's symbols from resolving references in libraries
  // loaded later.
  void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    throw rt::Error(why ? QString::fromLocal8Bit(why) : QStringLiteral("failed to open ") + path);
  }
  // Never closed: engine threads may outlive any owner we could name.
  g_library = std::make_shared<SingboxNativeLibrary>(handle);
  return g_library;
}

std::optional<QString> SingboxLibraryLoader::openProblem() {
  try {
    library();
    return std::nullopt;
  } catch (...) {
    return rt::describeError(std::current_exception());
  }
}

void SingboxLibraryLoader::setPathForTesting(std::optional<QString> path) {
  std::lock_guard lock(g_mutex);
  g_pathOverride = std::move(path);
  g_library.reset();
}

}  // namespace proxy_core
