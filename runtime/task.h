#pragma once

#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>
#include <QString>
#include <QtConcurrent/QtConcurrentRun>
#include <exception>
#include <expected>
#include <functional>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace rt {

template <class T>
using Task = QCoro::Task<T>;

// A deferred failure-or-value: creating it calls nothing, running it does.
template <class T, class F>
using Deferred = std::function<Task<std::expected<T, F>>()>;

// Where errors of tasks that nobody awaits go (the logger installs it); the
// hook answers whether it handled the error.
using UncaughtErrorHook = std::function<bool(std::exception_ptr, const QString& stackTrace)>;
void setUncaughtErrorHook(UncaughtErrorHook hook);
void reportUncaughtError(const std::exception_ptr& error, const QString& stackTrace = {});

namespace detail {
Task<void> detachImpl(Task<void> task);
}

// Starts a task that nobody awaits; its exceptions reach the uncaught-error
// hook instead of being lost.
inline void fireAndForget(Task<void> task) { detail::detachImpl(std::move(task)); }

template <class T>
void fireAndForget(Task<T> task) {
  auto wrapper = [](Task<T> t) -> Task<void> { co_await std::move(t); };
  detail::detachImpl(wrapper(std::move(task)));
}

// Runs a blocking call on the worker pool and resumes on the caller's loop;
// arguments are captured by value, and an exception thrown by `fn` is
// rethrown to the awaiting coroutine unchanged.
template <class Fn>
auto runOnWorker(Fn fn) -> Task<std::invoke_result_t<Fn>> {
  using R = std::invoke_result_t<Fn>;
  if constexpr (std::is_void_v<R>) {
    // Job and future are named: g++ 12 destroys a temporary of a co_await
    // expression twice, which frees the callable's captures twice.
    auto job = [fn = std::move(fn)]() mutable -> std::exception_ptr {
      try {
        fn();
        return nullptr;
      } catch (...) {
        return std::current_exception();
      }
    };
    auto future = QtConcurrent::run(std::move(job));
    std::exception_ptr error = co_await future;
    if (error) std::rethrow_exception(error);
  } else {
    using Result = std::pair<std::optional<R>, std::exception_ptr>;
    auto job = [fn = std::move(fn)]() mutable -> Result {
      try {
        return {std::optional<R>(fn()), nullptr};
      } catch (...) {
        return {std::nullopt, std::current_exception()};
      }
    };
    auto future = QtConcurrent::run(std::move(job));
    Result r = co_await future;
    if (r.second) std::rethrow_exception(r.second);
    if (!r.first) throw std::logic_error("a worker call ended without a result");
    co_return std::move(*r.first);
  }
}

}  // namespace rt
