/*
 * Works out where the preferences file lives and opens the store from it. The path comes through
 * preferencesFilePathProvider, so overriding that provider moves the store without touching the
 * opening code.
 */
#include "proxy_core/core/preferences/shared_preferences_provider.h"

#include <QDir>

#include "proxy_core/core/directories/app_directories.h"
#include "proxy_core/core/logger/logger.h"

namespace proxy_core {

QString defaultPreferencesFilePath(rt::Ref& ref) {
  return QDir(ref.read(appDirectoriesProvider).baseDir).filePath(QStringLiteral("shared_preferences.json"));
}

rt::Task<std::shared_ptr<SharedPreferences>> openSharedPreferences(rt::Ref& ref) {
  const auto& log = Logger::preferences();
  log.debug(QStringLiteral("initializing preferences"));
  try {
    auto store = SharedPreferences::open(ref.read(preferencesFilePathProvider));
    if (auto aside = store->setAsideFile())
      log.error(QStringLiteral("preferences file could not be decoded, kept as [%1]; starting empty").arg(*aside));
    co_return store;
  } catch (...) {
    log.error(QStringLiteral("error initializing preferences"), std::current_exception());
    // Rethrown after logging so that whoever awaits the store sees the failure instead of
    // receiving a null store.
    throw;
  }
}

}  // namespace proxy_core
