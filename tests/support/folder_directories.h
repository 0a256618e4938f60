#pragma once

#include <QString>
#include <memory>
#include <utility>
#include <vector>

#include "proxy_core/core/app_info/environment.h"
#include "proxy_core/core/database/app_database_provider.h"
#include "proxy_core/core/directories/app_directories.h"
#include "proxy_core/core/preferences/shared_preferences_provider.h"
#include "runtime/provider/provider_base.h"

namespace testing_support {

// The app's directories in one folder of a test: data and working folder
// are the folder, the temporary one lies below it.
class FolderDirectories : public proxy_core::AppDirectories {
 public:
  explicit FolderDirectories(QString dir) : dir_(std::move(dir)) {}
  proxy_core::Directories build() override { return proxy_core::Directories{dir_, dir_ + "/tmp", dir_}; }

 private:
  QString dir_;
};

inline rt::Override directoriesIn(const QString& dir) {
  return proxy_core::appDirectoriesProvider.overrideWith([dir] { return std::make_shared<FolderDirectories>(dir); });
}

// What a container over the whole proxy core overrides to keep to one
// folder of a test: the production environment, the directories, the
// preferences file and the database in `dir` (the default database is
// shared by every run).
inline std::vector<rt::Override> proxyCoreIn(const QString& dir) {
  return {
      proxy_core::environmentProvider.overrideWithValue(proxy_core::Environment::prod),
      directoriesIn(dir),
      proxy_core::preferencesFilePathProvider.overrideWithValue(dir + "/prefs.json"),
      proxy_core::appDatabaseProvider.overrideWithValue(
          std::make_shared<proxy_core::AppDatabase>([dir] { return dir + "/db.sqlite"; })),
  };
}

}  // namespace testing_support
