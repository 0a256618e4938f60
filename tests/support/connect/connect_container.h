#pragma once

#include <QString>
#include <memory>
#include <utility>
#include <vector>

#include "app/core/network/dio_client_provider.h"
#include "app/features/connect/dialogs/connect_prompts.h"
#include "proxy_core/core/secure_storage/credential_store_provider.h"
#include "runtime/provider/provider_base.h"
#include "support/folder_directories.h"

namespace testing_support {

// What a container that runs the connect flow over the whole proxy core
// overrides: the production environment, the directories, preferences file
// and database in `dir`, a credential store in memory, the test's API
// client and, when given, the prompts (else the view's dialogs, or none).
inline std::vector<rt::Override> connectContainerOverrides(const QString& dir, app::DioClient* client,
                                                           std::shared_ptr<app::ConnectPrompts> prompts = nullptr) {
  std::vector<rt::Override> out = proxyCoreIn(dir);
  out.push_back(proxy_core::credentialStoreProvider.overrideWithValue(proxy_core::makeInMemoryCredentialStore()));
  out.push_back(app::dioClientProvider.overrideWithValue(client));
  if (prompts) out.push_back(app::connectPromptsProvider.overrideWithValue(std::move(prompts)));
  return out;
}

}  // namespace testing_support
