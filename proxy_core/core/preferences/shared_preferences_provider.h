#pragma once

#include <QString>
#include <memory>

#include "proxy_core/core/preferences/shared_preferences.h"
#include "runtime/provider/provider.h"

namespace proxy_core {

QString defaultPreferencesFilePath(rt::Ref& ref);
rt::Task<std::shared_ptr<SharedPreferences>> openSharedPreferences(rt::Ref& ref);

// Where the store lives: "shared_preferences.json" in the application-support
// directory. Tests override it (or override sharedPreferencesProvider).
inline const rt::Provider<QString> preferencesFilePathProvider("preferencesFilePathProvider",
                                                               &defaultPreferencesFilePath);

// The open store, kept for the life of the container. A store that cannot
// be read fails this provider (and the start-up step awaiting it).
inline const rt::FutureProvider<std::shared_ptr<SharedPreferences>> sharedPreferencesProvider(
    "sharedPreferencesProvider", &openSharedPreferences);

}  // namespace proxy_core
