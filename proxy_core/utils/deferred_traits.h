#pragma once

#include <QString>
#include <exception>
#include <expected>
#include <type_traits>

#include "runtime/task.h"

namespace proxy_core::detail {

// Value and failure types of a callable that produces a deferred result.
template <class R>
struct DeferredResult;
template <class T, class F>
struct DeferredResult<rt::Task<std::expected<T, F>>> {
  using Value = T;
  using Failure = F;
};

template <class Run>
using DeferredValueOf = typename DeferredResult<std::invoke_result_t<Run&>>::Value;
template <class Run>
using DeferredFailureOf = typename DeferredResult<std::invoke_result_t<Run&>>::Failure;

// Runs `run` and yields its result, or the failure that `onError` makes of
// an exception it raises. C++ has no stack traces here, so the trace is empty.
template <class T, class F, class Run, class OnError>
rt::Task<std::expected<T, F>> runGuarded(Run run, OnError onError) {
  std::exception_ptr error;
  try {
    co_return co_await run();
  } catch (...) {
    error = std::current_exception();
  }
  co_return std::expected<T, F>(std::unexpect, onError(error, QString()));
}

}  // namespace proxy_core::detail
