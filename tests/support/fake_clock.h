/*
 * Derives both clock readings from one time point, `now_`: the steady time is that point itself,
 * the epoch time an offset plus the milliseconds it has covered.
 */
#pragma once

#include <map>
#include <memory>

#include "runtime/clock.h"

namespace testing_support {

// A clock that moves only when told to; timers fire inside advance().
class FakeClock final : public rt::Clock {
 public:
  std::chrono::steady_clock::time_point now() const override { return now_; }
  std::int64_t epochMillis() const override { return epoch_ + elapsedMs(); }
  rt::Subscription startTimer(rt::Millis delay, std::function<void()> fn) override;

  void advance(rt::Millis by);
  // Stores the offset, not the time: with 500 ms elapsed, setting 2000 keeps 1500, so
  // epochMillis() answers 2000 at once and later grows with `now_`.
  void setEpochMillis(std::int64_t ms) { epoch_ = ms - elapsedMs(); }
  std::size_t pendingTimers() const { return timers_.size(); }

 private:
  std::int64_t elapsedMs() const {
    return std::chrono::duration_cast<rt::Millis>(now_ - std::chrono::steady_clock::time_point{}).count();
  }
  std::chrono::steady_clock::time_point now_{};
  std::int64_t epoch_ = 1'700'000'000'000;
  std::uint64_t next_ = 0;
  // Sorted by time point, then by number, which orders timers due together.
  std::multimap<std::pair<std::chrono::steady_clock::time_point, std::uint64_t>, std::function<void()>> timers_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace testing_support
