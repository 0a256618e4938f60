#pragma once

#include <chrono>
#include <coroutine>
#include <cstdint>
#include <functional>

#include "runtime/subscription.h"

namespace rt {

using Millis = std::chrono::milliseconds;

// Time source for everything that waits or measures: throttling, disposal
// delays, retries, time stamps. Tests install a fake one and never sleep.
class Clock {
 public:
  virtual ~Clock() = default;
  // Monotonic time, for intervals.
  virtual std::chrono::steady_clock::time_point now() const = 0;
  // Wall-clock time in milliseconds since the epoch, for time stamps.
  virtual std::int64_t epochMillis() const = 0;
  // Runs `fn` once on the calling thread's event loop after `delay`;
  // dropping the handle cancels it.
  [[nodiscard]] virtual Subscription startTimer(Millis delay, std::function<void()> fn) = 0;

  // The process default (the system clock unless a test replaced it).
  static Clock& instance();
  static void setInstance(Clock* clock);  // nullptr restores the system clock
};

class SystemClock final : public Clock {
 public:
  std::chrono::steady_clock::time_point now() const override;
  std::int64_t epochMillis() const override;
  Subscription startTimer(Millis delay, std::function<void()> fn) override;
};

// co_await rt::sleepFor(clock, 2s);
// Trivially destructible on purpose: g++ 12 mishandles non-trivial temporary
// awaiters, and this one is always written as a temporary.
struct SleepAwaiter {
  Clock* clock;
  Millis delay;
  Subscription* timer = nullptr;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) {
    timer = new Subscription(clock->startTimer(delay, [h] { h.resume(); }));
  }
  void await_resume() noexcept {
    delete timer;
    timer = nullptr;
  }
};

inline SleepAwaiter sleepFor(Clock& clock, Millis delay) { return SleepAwaiter{&clock, delay}; }
inline SleepAwaiter sleepFor(Millis delay) { return SleepAwaiter{&Clock::instance(), delay}; }

}  // namespace rt
