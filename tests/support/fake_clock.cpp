/*
 * Holds timers sorted by due time and fires them only while a test advances the clock.
 */
#include "fake_clock.h"

namespace testing_support {

rt::Subscription FakeClock::startTimer(rt::Millis delay, std::function<void()> fn) {
  // The counter keeps keys unique and fires timers due at the same time in the order they were
  // started.
  const auto key = std::make_pair(now_ + delay, next_++);
  timers_.emplace(key, std::move(fn));
  std::weak_ptr<int> alive = alive_;
  // A subscription may outlive the clock, so it touches the timers only while `alive_` still
  // exists.
  return rt::Subscription([this, alive, key] {
    if (!alive.expired()) timers_.erase(key);
  });
}

void FakeClock::advance(rt::Millis by) {
  const auto target = now_ + by;
  // The first timer is looked up anew each round, so one started by a callback also fires if due:
  // a 10 ms timer that restarts itself fires twice in advance(20).
  while (!timers_.empty() && timers_.begin()->first.first <= target) {
    auto it = timers_.begin();
    now_ = std::max(now_, it->first.first);
    auto fn = std::move(it->second);
    // Removed before the call, because the callback may itself start or cancel timers.
    timers_.erase(it);
    fn();
  }
  now_ = target;
}

}  // namespace testing_support
