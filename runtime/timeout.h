#pragma once

#include <coroutine>
#include <memory>
#include <optional>
#include <type_traits>
#include <variant>

#include "runtime/clock.h"
#include "runtime/error_text.h"
#include "runtime/task.h"

namespace rt {

class TimeoutError : public Error {
 public:
  explicit TimeoutError(Millis limit) : Error(QStringLiteral("timed out after %1ms").arg(limit.count())) {}
};

namespace detail {
template <class T>
struct TimeoutState {
  using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;
  std::optional<Stored> value;
  std::exception_ptr error;
  bool done = false;
  bool timedOut = false;
  std::coroutine_handle<> waiter;
  Subscription timer;

  void wake() {
    if (auto h = std::exchange(waiter, {})) h.resume();
  }
};

template <class T>
Task<void> runInto(Task<T> task, std::shared_ptr<TimeoutState<T>> st) {
  try {
    if constexpr (std::is_void_v<T>) {
      co_await std::move(task);
      st->value.emplace();
    } else {
      st->value.emplace(co_await std::move(task));
    }
  } catch (...) {
    st->error = std::current_exception();
  }
  st->done = true;
  if (!st->timedOut) st->wake();
}

template <class T>
struct TimeoutAwaiter {
  std::shared_ptr<TimeoutState<T>> st;
  bool await_ready() const noexcept { return st->done; }
  void await_suspend(std::coroutine_handle<> h) { st->waiter = h; }
  void await_resume() const noexcept {}
};
}  // namespace detail

// Awaits `task` for at most `limit`; past it throws TimeoutError and leaves
// the task to finish on its own (its result is dropped).
template <class T>
Task<T> withTimeout(Task<T> task, Millis limit, Clock& clock) {
  auto st = std::make_shared<detail::TimeoutState<T>>();
  detail::runInto<T>(std::move(task), st);
  if (!st->done) {
    st->timer = clock.startTimer(limit, [weak = std::weak_ptr(st)] {
      auto s = weak.lock();
      if (!s || s->done) return;
      s->timedOut = true;
      s->wake();
    });
    co_await detail::TimeoutAwaiter<T>{st};
  }
  st->timer.cancel();
  if (st->timedOut) throw TimeoutError(limit);
  if (st->error) std::rethrow_exception(st->error);
  if constexpr (!std::is_void_v<T>) co_return std::move(*st->value);
}

}  // namespace rt
