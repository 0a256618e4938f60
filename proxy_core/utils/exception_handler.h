#pragma once

#include "proxy_core/utils/deferred_traits.h"

namespace proxy_core {

// Capability of the repositories: wrap work that may throw into a deferred
// failure-or-value. `run` returns rt::Task<std::expected<T, F>>; `onError`
// is (std::exception_ptr, const QString& stackTrace) -> F.
class ExceptionHandler {
 public:
  template <class Run, class OnError>
  static auto exceptionHandler(Run run, OnError onError)
      -> rt::Deferred<detail::DeferredValueOf<Run>, detail::DeferredFailureOf<Run>> {
    using T = detail::DeferredValueOf<Run>;
    using F = detail::DeferredFailureOf<Run>;
    return [run = std::move(run), onError = std::move(onError)] { return detail::runGuarded<T, F>(run, onError); };
  }

 protected:
  ~ExceptionHandler() = default;
};

}  // namespace proxy_core
