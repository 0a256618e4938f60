#pragma once

#include <QString>
#include <memory>
#include <utility>
#include <vector>

#include "app/core/network/dio_client_provider.h"
#include "app/features/connect/dialogs/connect_prompts.h"
#include "proxy_core/core/app_info/environment.h"
#include "proxy_core/core/database/app_database_provider.h"
#include "proxy_core/core/directories/app_directories.h"
#include "proxy_core/core/preferences/shared_preferences_provider.h"
#include "proxy_core/core/secure_storage/credential_store_provider.h"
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

// What a container that runs the connect flow over the whole proxy core
// overrides: the production environment, the directories, preferences file
// and database in `dir`, a credential store in memory, the test's API
// client and, when given, the prompts (else the view's dialogs, or none).
inline std::vector<rt::Override> connectContainerOverrides(const QString& dir, app::DioClient* client,
                                                           std::shared_ptr<app::ConnectPrompts> prompts = nullptr) {
  std::vector<rt::Override> out{
      proxy_core::environmentProvider.overrideWithValue(proxy_core::Environment::prod),
      directoriesIn(dir),
      proxy_core::preferencesFilePathProvider.overrideWithValue(dir + "/prefs.json"),
      proxy_core::appDatabaseProvider.overrideWithValue(
          std::make_shared<proxy_core::AppDatabase>([dir] { return dir + "/db.sqlite"; })),
      proxy_core::credentialStoreProvider.overrideWithValue(proxy_core::makeInMemoryCredentialStore()),
      app::dioClientProvider.overrideWithValue(client),
  };
  if (prompts) out.push_back(app::connectPromptsProvider.overrideWithValue(std::move(prompts)));
  return out;
}

}  // namespace testing_support
