/*
 * Creates the log repository and hands it out only once init has succeeded.
 */
#include "proxy_core/features/log/log_repository_provider.h"

#include "proxy_core/features/log/log_repository_impl.h"

namespace proxy_core::detail {

rt::Task<std::shared_ptr<LogRepository>> buildLogRepository(LogPathResolver paths) {
  auto repository = std::make_shared<LogRepositoryImpl>(std::move(paths));
  auto result = co_await repository->init()();
  // Turns the returned failure into an exception, which makes the provider fail.
  if (!result) throw result.error();
  co_return repository;
}

}  // namespace proxy_core::detail
