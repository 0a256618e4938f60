/*
 * Exercises the notifier's urlTest call against a recording engine, a hand-driven clock and
 * recorded haptic impacts. A typical test calls connect, which brings the state to data and
 * empties the engine's call log, and then requests a test by tag. The request returns before the
 * engine has run, so a test pumps the event loop before it looks at the log. It waits on a
 * condition where a call or an error must arrive, and calls settle where nothing should happen.
 */
#include <gtest/gtest.h>

#include "active_proxy_fixture.h"
#include "support/log_capture.h"

using namespace proxy_core;
using testing_support::ActiveProxyTest;
using testing_support::drainEvents;
using testing_support::processUntil;
using testing_support::selectAndAuto;

namespace {

// Errors that reached the uncaught-error hook.
struct UncaughtErrors {
  // The hook holds its own share of the list, so an error that arrives after this object is gone
  // still has a place to go.
  std::shared_ptr<std::vector<std::exception_ptr>> seen = std::make_shared<std::vector<std::exception_ptr>>();
  UncaughtErrors() {
    rt::setUncaughtErrorHook([seen = seen](std::exception_ptr e, const QString&) {
      seen->push_back(e);
      return true;
    });
  }
};

// Any exception other than ProxyFailureError gives nullopt, so a comparison with an expected
// failure fails in the test instead of throwing out of it.
std::optional<ProxyFailure> failureIn(std::exception_ptr e) {
  try {
    std::rethrow_exception(e);
  } catch (const ProxyFailureError& f) {
    return f.failure();
  } catch (...) {
    return std::nullopt;
  }
}

}  // namespace

class ActiveProxyUrlTest : public ActiveProxyTest {
 protected:
  // Leaves the notifier with group data. The reset comes last because tests compare the whole call
  // log, and calls made while subscribing would otherwise be in it.
  void connect() {
    setRunning(true);
    watch();
    ASSERT_TRUE(post(selectAndAuto()));
    fake_reset();
  }
  int engineTests() { return countCalls("urlTest("); }
  // Runs whatever the call started on the worker pool.
  void settle() {
    // The condition never holds, so this waits out the full limit. That gives an unwanted engine
    // call time to show up before the count is read.
    processUntil([] { return false; }, 50);
    drainEvents();
  }
};

TEST_F(ActiveProxyUrlTest, TestsAtMostOncePerTwoSeconds) {
  connect();
  notifier()->urlTest(QStringLiteral("auto"));
  ASSERT_TRUE(processUntil([&] { return engineTests() == 1; }));
  EXPECT_EQ(calls(), QStringList{"urlTest(auto)"});
  EXPECT_EQ(haptics->impacts, std::vector<HapticImpact>{HapticImpact::Light});

  struct Step {
    int advanceMs;
    int engineTestsAfter;
  };
  // 1 s later: dropped; exactly 2 s after the first: dropped; just past: runs.
  const Step steps[] = {{1000, 1}, {1000, 1}, {1, 2}, {500, 2}};
  for (const auto& s : steps) {
    clock.advance(rt::Millis(s.advanceMs));
    notifier()->urlTest(QStringLiteral("auto"));
    settle();
    EXPECT_EQ(engineTests(), s.engineTestsAfter);
  }
  // One impact for each of the two accepted calls; dropped ones give none.
  EXPECT_EQ(haptics->impacts.size(), 2u);
}

TEST_F(ActiveProxyUrlTest, NodeTagTestsTheSelectGroup) {
  connect();
  testing_support::LogCapture logs;
  notifier()->urlTest(QStringLiteral("proxy-0"));
  ASSERT_TRUE(processUntil([&] { return engineTests() == 1; }));
  // proxy-0 is a node, so the request is turned into a test of the group select and a warning is
  // logged.
  EXPECT_EQ(calls(), QStringList{"urlTest(select)"});
  EXPECT_TRUE(logs.contains("only proxy group can do url test"));
}

TEST_F(ActiveProxyUrlTest, CallWhileLoadingTestsNothingButHoldsOffTheNext) {
  setRunning(true);
  watch();
  // No group message has been posted yet, so the notifier has nothing to test.
  ASSERT_TRUE(state().isLoading());
  notifier()->urlTest(QStringLiteral("auto"));
  settle();
  EXPECT_EQ(engineTests(), 0);
  EXPECT_TRUE(haptics->impacts.empty());

  ASSERT_TRUE(post(selectAndAuto()));
  clock.advance(rt::Millis(1000));
  notifier()->urlTest(QStringLiteral("auto"));  // within 2 s of the first call
  settle();
  EXPECT_EQ(engineTests(), 0);

  // The clock is now 2001 ms past the call made while loading, just outside its window.
  clock.advance(rt::Millis(1001));
  notifier()->urlTest(QStringLiteral("auto"));
  ASSERT_TRUE(processUntil([&] { return engineTests() == 1; }));
}

TEST_F(ActiveProxyUrlTest, NoTestWhileNotRunning) {
  setRunning(false);
  watch();
  notifier()->urlTest(QStringLiteral("auto"));
  // This is the first call, so no throttle window can explain the silence; the stopped service
  // alone does.
  settle();
  EXPECT_EQ(engineTests(), 0);
  EXPECT_TRUE(haptics->impacts.empty());
}

TEST_F(ActiveProxyUrlTest, NoHapticImpactWhenHapticFeedbackIsOff) {
  connect();
  // Overrides are given when a container is built, so the one from connect is replaced. The new
  // one starts with no listener and no groups, which is why watch and post are repeated below. It
  // gets the same clock, and the preferences are awaited first so that the stored false is loaded
  // before the call.
  container = std::make_unique<rt::ProviderContainer>(
      std::vector<rt::Override>{
          singboxServiceProvider.overrideWithValue(service),
          serviceRunningProvider.overrideWithValue(rt::AsyncValue<bool>::data(true)),
          sharedPreferencesProvider.overrideWithValue(SharedPreferences::inMemory({{"haptic_feedback", false}})),
          hapticPlatformProvider.overrideWithValue(haptics),
      },
      &clock);
  (void)testing_support::await(container->future(sharedPreferencesProvider));
  watch();
  ASSERT_TRUE(post(selectAndAuto()));
  haptics->impacts.clear();
  notifier()->urlTest(QStringLiteral("auto"));
  ASSERT_TRUE(processUntil([&] { return engineTests() == 1; }));
  EXPECT_TRUE(haptics->impacts.empty());
}

TEST_F(ActiveProxyUrlTest, FailedTestReachesTheUncaughtErrorHookNotTheCaller) {
  connect();
  UncaughtErrors uncaught;
  testing_support::LogCapture logs;
  // The text becomes the engine's error answer, which surfaces below as an unexpected failure with
  // the same text.
  fake_set_result("urlTest", "group not found");
  notifier()->urlTest(QStringLiteral("auto"));  // returns normally
  ASSERT_TRUE(processUntil([&] { return !uncaught.seen->empty(); }));
  ASSERT_EQ(uncaught.seen->size(), 1u);
  EXPECT_EQ(failureIn(uncaught.seen->front()), ProxyFailure::unexpected(QStringLiteral("group not found")));
  EXPECT_TRUE(logs.contains("error testing group"));
  EXPECT_TRUE(state().hasData());  // the state is untouched
}

TEST_F(ActiveProxyUrlTest, FailedTestAfterTheHolderIsGoneStillReachesTheHook) {
  connect();
  UncaughtErrors uncaught;
  fake_set_result("urlTest", "engine stopped");
  notifier()->urlTest(QStringLiteral("auto"));
  // The engine call is on the worker; the whole container goes meanwhile.
  sub.cancel();
  // The failure arrives after the container has been destroyed, so the test waits on the hook's
  // list and not on any state.
  container.reset();
  ASSERT_TRUE(processUntil([&] { return !uncaught.seen->empty(); }));
  EXPECT_EQ(failureIn(uncaught.seen->front()), ProxyFailure::unexpected(QStringLiteral("engine stopped")));
}
