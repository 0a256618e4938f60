#pragma once

#include "proxy_core/utils/deferred_traits.h"

namespace proxy_core {

// Guards an existing deferred result: its result, or onError(exception,
// stack trace) as the failure when running it raises.
struct TaskEitherExceptionHandler {
  template <class T, class F, class OnError>
  static rt::Deferred<T, F> handleExceptions(rt::Deferred<T, F> deferred, OnError onError) {
    return [deferred = std::move(deferred), onError = std::move(onError)] {
      return detail::runGuarded<T, F>(deferred, onError);
    };
  }
};

}  // namespace proxy_core
