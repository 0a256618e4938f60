#include <gtest/gtest.h>

#include "proxy_core/utils/throttler.h"
#include "runtime/clock.h"
#include "support/fake_clock.h"

using namespace std::chrono_literals;
using proxy_core::Throttler;

TEST(Throttler, DropsCallsUpToAndIncludingTheIntervalSinceTheLastRun) {
  testing_support::FakeClock clock;
  Throttler throttler(2s, clock);
  int runs = 0;
  auto call = [&] { throttler.call([&] { ++runs; }); };

  call();
  EXPECT_EQ(runs, 1);
  clock.advance(1999ms);
  call();
  EXPECT_EQ(runs, 1);
  clock.advance(1ms);  // exactly the interval: still within it
  call();
  EXPECT_EQ(runs, 1);
  clock.advance(1ms);
  call();
  EXPECT_EQ(runs, 2);
  // Measured from the last run, not from the dropped calls.
  clock.advance(2000ms);
  call();
  EXPECT_EQ(runs, 2);
  clock.advance(1ms);
  call();
  EXPECT_EQ(runs, 3);
}

namespace {
rt::Task<void> slowAction(rt::Clock* clock, int* started, int* finished) {
  ++*started;
  co_await rt::sleepFor(*clock, 5s);
  ++*finished;
}
}  // namespace

TEST(Throttler, StartsTaskActionsWithoutWaitingForThem) {
  testing_support::FakeClock clock;
  Throttler throttler(2s, clock);
  int started = 0, finished = 0;
  throttler.call([&] { return slowAction(&clock, &started, &finished); });
  EXPECT_EQ(started, 1);
  EXPECT_EQ(finished, 0);
  clock.advance(1s);
  throttler.call([&] { return slowAction(&clock, &started, &finished); });
  EXPECT_EQ(started, 1);
  clock.advance(5s);
  EXPECT_EQ(finished, 1);
}
