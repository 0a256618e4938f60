/*
 * Builds the connection repository from the app directories, the engine service, a platform source
 * and the config option repository. All of them are fetched with read rather than watch, so a
 * later change in one does not rebuild the repository.
 */
#pragma once

#include <memory>

#include "proxy_core/core/directories/app_directories.h"
#include "proxy_core/features/config_option/config_option_repository_provider.h"
#include "proxy_core/features/connection/data/connection_repository_impl.h"
#include "proxy_core/features/profile/data/profile_path_resolver.h"
#include "proxy_core/singbox/service/singbox_service_provider.h"
#include "runtime/provider/provider.h"

namespace proxy_core {

// Needs the directories already known (the start-up reads them first).
inline const rt::Provider<std::shared_ptr<ConnectionRepository>> connectionRepositoryProvider(
    "connectionRepositoryProvider", [](rt::Ref& ref) -> std::shared_ptr<ConnectionRepository> {
      // The callback below keeps its own copy of the resolver, so it can name a profile's file
      // after this ref is gone.
      auto resolver = ref.read(profilePathResolverProvider);
      return std::make_shared<ConnectionRepositoryImpl>(
          ref.read(appDirectoriesProvider), ref.read(singboxServiceProvider),
          std::make_shared<ConnectionPlatformSourceImpl>(), ref.read(configOptionRepositoryProvider),
          [resolver](const QString& id) { return resolver.file(id); });
    });

}  // namespace proxy_core
