/*
 * Wraps the injected option getter so that its exceptions come back as ConfigOptionFailure values.
 */
#include "proxy_core/features/config_option/config_option_repository.h"

#include "proxy_core/utils/task_either_exception_handler.h"
#include "runtime/error_text.h"

namespace proxy_core {

namespace {

// Takes the getter by value so that the coroutine's own frame keeps it alive while it is
// suspended.
rt::Task<std::expected<SingboxConfigOption, ConfigOptionFailure>> fetch(ConfigOptionRepository::GetConfigOption get) {
  co_return co_await get();
}

}  // namespace

rt::Deferred<SingboxConfigOption, ConfigOptionFailure> ConfigOptionRepository::getFullSingboxConfigOption() const {
  // Copied out of the member so that the deferred call does not depend on this repository still
  // existing.
  auto get = getConfigOption_;
  rt::Deferred<SingboxConfigOption, ConfigOptionFailure> run = [get] { return fetch(get); };
  return TaskEitherExceptionHandler::handleExceptions(run, [](const std::exception_ptr& error, const QString& trace) {
    return ConfigOptionFailure::unexpected(rt::describeError(error),
                                           trace.isEmpty() ? std::nullopt : std::optional<QString>(trace));
  });
}

}  // namespace proxy_core
