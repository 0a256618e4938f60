/*
 * Builds the repository from watched providers and releases it to callers only after its init step
 * has succeeded.
 */
#include "proxy_core/features/profile/data/profile_repository_provider.h"

#include "proxy_core/features/profile/data/http_client_provider.h"
#include "proxy_core/features/profile/data/profile_data_source_provider.h"
#include "proxy_core/features/profile/data/profile_path_resolver.h"
#include "proxy_core/features/profile/data/profile_repository_impl.h"
#include "proxy_core/singbox/service/singbox_service_provider.h"

namespace proxy_core {

namespace {
// Owns the repository while init is awaited. The task's type has no room for a failure, so one is
// thrown as an exception.
rt::Task<std::shared_ptr<ProfileRepository>> initialise(std::shared_ptr<ProfileRepositoryImpl> repository) {
  auto result = co_await repository->init()();
  if (!result) throw ProfileFailureError(result.error());
  co_return repository;
}
}  // namespace

// Not a coroutine itself: the watches finish before anything suspends, so `ref` isn't needed
// later.
rt::Task<std::shared_ptr<ProfileRepository>> buildProfileRepository(rt::Ref& ref) {
  auto repository = std::make_shared<ProfileRepositoryImpl>(
      ref.watch(profileDataSourceProvider), ref.watch(profilePathResolverProvider), ref.watch(singboxServiceProvider),
      ref.watch(httpClientProvider));
  return initialise(std::move(repository));
}

}  // namespace proxy_core
