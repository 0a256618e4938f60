/*
 * Builds the shared repository and exposes it only as the ProxyRepository interface; watching
 * singboxServiceProvider means a replaced service leads to a new repository.
 */
#pragma once

#include <memory>

#include "proxy_core/features/proxy/data/proxy_repository_impl.h"
#include "proxy_core/singbox/service/singbox_service_provider.h"
#include "runtime/provider/provider.h"

namespace proxy_core {

inline const rt::Provider<std::shared_ptr<ProxyRepository>> proxyRepositoryProvider(
    "proxyRepositoryProvider", [](rt::Ref& ref) -> std::shared_ptr<ProxyRepository> {
      return std::make_shared<ProxyRepositoryImpl>(ref.watch(singboxServiceProvider));
    });

}  // namespace proxy_core
