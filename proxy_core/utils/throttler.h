#pragma once

#include <chrono>
#include <optional>
#include <type_traits>

#include "runtime/clock.h"
#include "runtime/task.h"

namespace proxy_core {

// Lets an action through at most once per interval: a call made while the
// interval since the last admitted one has not passed yet (an elapsed time
// equal to the interval included) is dropped.
class Throttler {
 public:
  explicit Throttler(rt::Millis interval, rt::Clock& clock = rt::Clock::instance())
      : interval_(interval), clock_(&clock) {}

  // Starts the action (a task is not awaited) and records the time.
  template <class Action>
  void call(Action&& action) {
    if (!admits()) return;
    if constexpr (std::is_void_v<std::invoke_result_t<Action&>>) {
      action();
    } else {
      rt::fireAndForget(action());
    }
    last_ = clock_->now();
  }

 private:
  bool admits() const;

  rt::Millis interval_;
  rt::Clock* clock_;
  std::optional<std::chrono::steady_clock::time_point> last_;
};

}  // namespace proxy_core
