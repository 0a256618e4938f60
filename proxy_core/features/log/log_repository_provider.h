#pragma once

#include <memory>

#include "proxy_core/features/log/log_path_resolver.h"
#include "proxy_core/features/log/log_repository.h"
#include "proxy_core/singbox/service/singbox_service_provider.h"
#include "runtime/provider/provider.h"

namespace proxy_core {

namespace detail {
rt::Task<std::shared_ptr<LogRepository>> buildLogRepository(LogPathResolver paths);
}

// The log repository once its files are emptied; fails with the LogFailure
// of init. The engine service is built before it.
inline const rt::FutureProvider<std::shared_ptr<LogRepository>> logRepositoryProvider(
    "logRepositoryProvider", [](rt::Ref& ref) {
      ref.read(singboxServiceProvider);
      return detail::buildLogRepository(ref.watch(logPathResolverProvider));
    });

}  // namespace proxy_core
