#pragma once

#include <coroutine>
#include <memory>
#include <optional>
#include <stdexcept>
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
// Shared by the waiting coroutine and the runner; counted by hand because
// g++ 12 mishandles non-trivial locals of a coroutine whose frame is freed
// from its final suspension, which is how a detached runner ends.
template <class T>
struct TimeoutState {
  using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;
  explicit TimeoutState(Task<T> t) : task(std::move(t)) {}
  Task<T> task;
  std::optional<Stored> value;
  std::exception_ptr error;
  bool done = false;
  bool timedOut = false;
  int refs = 2;
  std::coroutine_handle<> waiter;
  Subscription timer;

  void wake() {
    if (auto h = std::exchange(waiter, {})) h.resume();
  }
  void release() {
    if (--refs == 0) delete this;
  }
};

template <class T>
Task<void> runInto(TimeoutState<T>* st) {
  try {
    if constexpr (std::is_void_v<T>) {
      co_await std::move(st->task);
      st->value.emplace();
    } else {
      st->value.emplace(co_await std::move(st->task));
    }
  } catch (...) {
    st->error = std::current_exception();
  }
  st->done = true;
  if (!st->timedOut) st->wake();
  st->release();
}

template <class T>
struct TimeoutAwaiter {
  TimeoutState<T>* st;
  bool await_ready() const noexcept { return st->done; }
  void await_suspend(std::coroutine_handle<> h) { st->waiter = h; }
  void await_resume() const noexcept {}
};
}  // namespace detail

// Awaits `task` for at most `limit`; past it throws TimeoutError and leaves
// the task to finish on its own (its result is dropped).
template <class T>
Task<T> withTimeout(Task<T> task, Millis limit, Clock& clock) {
  auto* st = new detail::TimeoutState<T>(std::move(task));
  detail::runInto<T>(st);
  if (!st->done) {
    st->timer = clock.startTimer(limit, [st] {
      if (st->done) return;
      st->timedOut = true;
      st->wake();
    });
    co_await detail::TimeoutAwaiter<T>{st};
  }
  st->timer.cancel();
  const bool timedOut = st->timedOut;
  std::exception_ptr error = st->error;
  std::optional<typename detail::TimeoutState<T>::Stored> value = std::move(st->value);
  st->release();
  if (timedOut) throw TimeoutError(limit);
  if (error) std::rethrow_exception(error);
  if constexpr (!std::is_void_v<T>) {
    if (!value) throw std::logic_error("a timed task ended without a value");
    co_return std::move(*value);
  }
}

}  // namespace rt
