/*
 * Drives a ProviderContainer through the life of its providers: the first build, rebuilds when a
 * watched value changes, disposal once nobody listens, overrides, and async values that come from
 * tasks and streams. The providers are constants shared by the tests, while their state lives in
 * the container that a test makes for itself. Time moves only when a test advances the fake clock,
 * and disposal shows only after drainEvents() has run the event loop. Build functions count into
 * file-level counters that the fixture resets. The last test needs no container and checks
 * withTimeout() on the same clock.
 */
#include <gtest/gtest.h>

#include "runtime/provider/provider.h"
#include "support/event_loop.h"
#include "support/fake_clock.h"

using namespace rt;
using testing_support::drainEvents;

namespace {

// One tally shared by doubledProvider, disposableProvider and delayedProvider, so a test that
// builds two of them sees the sum.
int g_builds = 0;
int g_disposals = 0;

const Provider<int> sourceProvider("sourceProvider", [](Ref&) { return 1; });

class Counter : public Notifier<int> {
 public:
  int build() override { return 0; }
  void increment() { setState(state() + 1); }
};
const NotifierProvider<Counter> counterProvider("counterProvider");

const Provider<int> doubledProvider(
    "doubledProvider",
    [](Ref& ref) {
      ++g_builds;
      // watch() both reads the counter and records the dependency, so a counter of 3 gives 6 here
      // and the next increment makes this function run again.
      return ref.watch(counterProvider) * 2;
    },
    Lifetime::AutoDispose);

const Provider<int> disposableProvider(
    "disposableProvider",
    [](Ref& ref) {
      ++g_builds;
      ref.onDispose([] { ++g_disposals; });
      return 7;
    },
    Lifetime::AutoDispose);

testing_support::FakeClock* g_clock = nullptr;

// Keeps its state for 20 seconds after the last listener leaves. The keep-alive link holds the
// element, onCancel starts a timer that closes the link, and onResume stops that timer when a
// listener comes back first.
const Provider<int> delayedProvider(
    "delayedProvider",
    [](Ref& ref) {
      ++g_builds;
      ref.onDispose([] { ++g_disposals; });
      // The callbacks run long after this function has returned, so link and timer are held by
      // shared_ptr and captured by value. Both callbacks must share one timer object, or onResume
      // would cancel a different handle from the one onCancel filled.
      auto link = std::make_shared<KeepAliveLink>(ref.keepAlive());
      auto timer = std::make_shared<Subscription>();
      // The callback captures the clock's address instead of ref, so it does not depend on ref
      // still being valid when the last listener leaves.
      Clock* clock = &ref.clock();
      ref.onCancel(
          [link, timer, clock] { *timer = clock->startTimer(std::chrono::seconds(20), [link] { link->close(); }); });
      ref.onResume([timer] { timer->cancel(); });
      return 1;
    },
    Lifetime::AutoDispose);

// Has no value of its own: a container must override it, and reading it without an override ends
// in this error.
const Provider<QString> environmentLike("environmentLike", [](Ref&) -> QString {
  throw Error(QStringLiteral("override environmentLike"));
});

const FutureProvider<int> futureProvider("futureProvider", [](Ref& ref) -> Task<int> {
  // Read before the wait, so the result belongs to the counter value at the start of the build: 0
  // gives 100, and the rebuild after one increment gives 101.
  const int base = ref.watch(counterProvider);
  co_await sleepFor(ref.clock(), std::chrono::milliseconds(10));
  co_return base + 100;
});

class AsyncCounter : public AsyncNotifier<int> {
 public:
  Task<int> build() override {
    co_await sleepFor(ref().clock(), std::chrono::milliseconds(5));
    co_return 5;
  }
};
const AsyncNotifierProvider<AsyncCounter> asyncCounterProvider("asyncCounterProvider", Lifetime::AutoDispose);

class Ticker : public StreamNotifier<int> {
 public:
  // The returned handle shares its events with the member, which is how a test's stream.add() on
  // the notifier reaches the provider.
  ValueStream<int> build() override { return stream; }
  ValueStream<int> stream;
};
const StreamNotifierProvider<Ticker> tickerProvider("tickerProvider");

class ProviderContainerTest : public ::testing::Test {
 protected:
  // The counters live as long as the process, so without this reset a test would also count the
  // builds of the tests before it.
  void SetUp() override {
    g_builds = 0;
    g_disposals = 0;
    g_clock = &clock;
  }
  testing_support::FakeClock clock;
};

}  // namespace

TEST_F(ProviderContainerTest, WatchedProviderRebuildsWhenDependencyChanges) {
  ProviderContainer c({}, &clock);
  std::vector<int> seen;
  // No immediate call is asked for, so the first value, 0, is not in seen. The increments then
  // give 1 * 2 = 2 and 2 * 2 = 4, which makes three builds with the first one. The listener hears
  // of them with no event loop run in between.
  auto sub = c.listen(doubledProvider, [&](const int*, const int& v) { seen.push_back(v); });
  EXPECT_EQ(c.read(doubledProvider), 0);
  c.notifier(counterProvider)->increment();
  c.notifier(counterProvider)->increment();
  EXPECT_EQ(seen, (std::vector<int>{2, 4}));
  EXPECT_EQ(g_builds, 3);
}

TEST_F(ProviderContainerTest, ListenFiresImmediatelyWithNoPrevious) {
  ProviderContainer c({}, &clock);
  bool hadPrevious = true;
  int value = -1;
  auto sub = c.listen(
      sourceProvider,
      [&](const int* prev, const int& v) {
        hadPrevious = prev != nullptr;
        value = v;
      },
      true);
  // There is no earlier value on an immediate call, so the listener gets a null pointer and must
  // check it before use.
  EXPECT_FALSE(hadPrevious);
  EXPECT_EQ(value, 1);
}

TEST_F(ProviderContainerTest, AutoDisposedWhenUnwatchedAndKeptWhileListened) {
  ProviderContainer c({}, &clock);
  {
    auto sub = c.listen(disposableProvider, [](const int*, const int&) {});
    // Gives a pending disposal the chance to run, so the checks below show that the listener holds
    // the element and not merely that disposal is late.
    drainEvents();
    EXPECT_TRUE(c.exists(disposableProvider));
    EXPECT_EQ(g_disposals, 0);
  }
  drainEvents();
  EXPECT_FALSE(c.exists(disposableProvider));
  EXPECT_EQ(g_disposals, 1);
  // A plain read builds it again and lets it go on the next turn.
  EXPECT_EQ(c.read(disposableProvider), 7);
  drainEvents();
  // One build for the listener and one for the plain read: the state of the first was gone, so the
  // value had to be made again.
  EXPECT_EQ(g_builds, 2);
  EXPECT_FALSE(c.exists(disposableProvider));
}

TEST_F(ProviderContainerTest, DelayedDisposalKeepsStateWhenListenerReturnsInTime) {
  ProviderContainer c({}, &clock);
  auto first = std::make_unique<Subscription>(c.listen(delayedProvider, [](const int*, const int&) {}));
  first.reset();
  drainEvents();
  clock.advance(std::chrono::seconds(10));
  auto second = c.listen(delayedProvider, [](const int*, const int&) {});
  // Moves to 40 s, past the 20 s mark where the timer of the first leave would have closed the
  // link. The listener that came back at 10 s cancelled it, so the state and its single build
  // remain.
  clock.advance(std::chrono::seconds(30));
  drainEvents();
  EXPECT_TRUE(c.exists(delayedProvider));
  EXPECT_EQ(g_builds, 1);
  // Starts a full new 20 s wait: after 19 s the element must still exist, and one second more
  // closes the link.
  second.cancel();
  clock.advance(std::chrono::seconds(19));
  drainEvents();
  EXPECT_TRUE(c.exists(delayedProvider));
  clock.advance(std::chrono::seconds(1));
  drainEvents();
  EXPECT_FALSE(c.exists(delayedProvider));
  EXPECT_EQ(g_disposals, 1);
}

TEST_F(ProviderContainerTest, OverridesReplaceBuildersAndNotifiers) {
  class FixedCounter : public Counter {
   public:
    int build() override { return 40; }
  };
  ProviderContainer c({environmentLike.overrideWithValue(QStringLiteral("prod")),
                       counterProvider.overrideWith([] { return std::make_shared<FixedCounter>(); })},
                      &clock);
  EXPECT_EQ(c.read(environmentLike), QStringLiteral("prod"));
  EXPECT_EQ(c.read(counterProvider), 40);

  // Overrides belong to the container they were given to, so this second one runs the original
  // builder, and the error thrown there comes out of read().
  ProviderContainer plain({}, &clock);
  try {
    plain.read(environmentLike);
    FAIL() << "expected the build error";
  } catch (const Error& e) {
    EXPECT_EQ(e.message(), QStringLiteral("override environmentLike"));
  }
}

TEST_F(ProviderContainerTest, FutureProviderGoesLoadingThenDataAndRebuildsOnChange) {
  ProviderContainer c({}, &clock);
  std::vector<AsyncValue<int>::Kind> kinds;
  // The immediate call records the first Loading. After that each of the two builds ends in Data,
  // with a second Loading between them when the counter changes.
  auto sub = c.listen(
      futureProvider, [&](const AsyncValue<int>*, const AsyncValue<int>& v) { kinds.push_back(v.kind()); }, true);
  EXPECT_TRUE(c.read(futureProvider).isLoading());
  clock.advance(std::chrono::milliseconds(10));
  EXPECT_EQ(*c.read(futureProvider).valueOrNull(), 100);
  c.notifier(counterProvider)->increment();
  const auto reloading = c.read(futureProvider);
  EXPECT_TRUE(reloading.isLoading());
  ASSERT_TRUE(reloading.hasValue());  // previous value kept while loading
  EXPECT_EQ(*reloading.valueOrNull(), 100);
  clock.advance(std::chrono::milliseconds(10));
  EXPECT_EQ(*c.read(futureProvider).valueOrNull(), 101);
  using K = AsyncValue<int>::Kind;
  EXPECT_EQ(kinds, (std::vector<K>{K::Loading, K::Data, K::Loading, K::Data}));
}

TEST_F(ProviderContainerTest, FutureOfAutoDisposedNotifierIsKeptAliveWhileAwaited) {
  ProviderContainer c({}, &clock);
  int result = 0;
  // The container and the output come in as parameters because a coroutine frame keeps its
  // parameters, while captures would stay in the lambda object. Both are references, so they must
  // outlive the task.
  auto task = [](ProviderContainer& c, int& out) -> Task<void> { out = co_await c.future(asyncCounterProvider); };
  auto t = task(c, result);
  // Nobody listens to the provider, so only the pending future can keep it through this turn. Once
  // the result is delivered, the next drain disposes of it.
  drainEvents();
  EXPECT_TRUE(c.exists(asyncCounterProvider));
  clock.advance(std::chrono::milliseconds(5));
  EXPECT_EQ(result, 5);
  drainEvents();
  EXPECT_FALSE(c.exists(asyncCounterProvider));
}

TEST_F(ProviderContainerTest, StreamNotifierFollowsItsStream) {
  ProviderContainer c({}, &clock);
  auto sub = c.listen(tickerProvider, [](const AsyncValue<int>*, const AsyncValue<int>&) {});
  EXPECT_TRUE(c.read(tickerProvider).isLoading());
  c.notifier(tickerProvider)->stream.add(3);
  EXPECT_EQ(*c.read(tickerProvider).valueOrNull(), 3);
  c.notifier(tickerProvider)->stream.addError(std::make_exception_ptr(Error("boom")));
  EXPECT_TRUE(c.read(tickerProvider).hasError());
  EXPECT_EQ(c.read(tickerProvider).errorText(), QStringLiteral("boom"));
  // An error does not wipe the value: hasError() is true while valueOrNull() still gives the 3
  // from before, so code must look at the error first if it matters.
  EXPECT_EQ(*c.read(tickerProvider).valueOrNull(), 3);
}

namespace {
// Turns ticks into a flag: loading stays loading, an error counts as a finished false, and a value
// is true when above zero. The error test must come before the value is used, because an error can
// still carry an older value.
const Provider<AsyncValue<bool>> derivedRunningProvider("derivedRunningProvider", [](Ref& ref) -> AsyncValue<bool> {
  const auto ticks = ref.watch(tickerProvider);
  if (ticks.isLoading()) return AsyncValue<bool>::loading();
  if (ticks.hasError()) return AsyncValue<bool>::data(false);
  return AsyncValue<bool>::data(*ticks.valueOrNull() > 0);
});
}  // namespace

TEST_F(ProviderContainerTest, DerivedAsyncValueNotifiesOnlyWhenItChangesAndCanBeAwaited) {
  ProviderContainer c({}, &clock);
  std::vector<bool> seen;
  auto sub = c.listen(derivedRunningProvider, [&](const AsyncValue<bool>*, const AsyncValue<bool>& v) {
    if (v.hasData()) seen.push_back(*v.valueOrNull());
  });
  bool awaited = false;
  auto task = [](ProviderContainer& c, bool& out) -> Task<void> { out = co_await c.future(derivedRunningProvider); };
  // Starts while the ticker has no value, so the derived value is loading and the task waits. The
  // first add(1) makes it true and resumes the task before add() returns.
  auto t = task(c, awaited);
  c.notifier(tickerProvider)->stream.add(1);
  EXPECT_TRUE(awaited);
  c.notifier(tickerProvider)->stream.add(2);  // still true: no notification
  c.notifier(tickerProvider)->stream.add(0);
  // Ticks 1, 2 and 0 give true, true and false. The second true equals the first, so the listener
  // is called just twice.
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

#include "runtime/timeout.h"

TEST_F(ProviderContainerTest, WithTimeoutGivesUpAfterTheLimitAndPassesFastResults) {
  auto slow = [](Clock& c) -> Task<int> {
    co_await sleepFor(c, std::chrono::milliseconds(2000));
    co_return 1;
  };
  // Puts either outcome into out, the number on success and the message on a timeout, so a test
  // can compare one string.
  auto run = [](Task<int> t, Clock& c, QString& out) -> Task<void> {
    try {
      out = QString::number(co_await withTimeout(std::move(t), std::chrono::milliseconds(1000), c));
    } catch (const TimeoutError& e) {
      out = e.message();
    }
  };
  QString outcome;
  auto t = run(slow(clock), clock, outcome);
  clock.advance(std::chrono::milliseconds(999));
  EXPECT_TRUE(outcome.isEmpty());
  clock.advance(std::chrono::milliseconds(1));
  EXPECT_EQ(outcome, "timed out after 1000ms");
  clock.advance(std::chrono::milliseconds(2000));  // the abandoned task ends quietly

  QString fast;
  auto quick = [](Clock& c) -> Task<int> {
    co_await sleepFor(c, std::chrono::milliseconds(10));
    co_return 7;
  };
  auto t2 = run(quick(clock), clock, fast);
  clock.advance(std::chrono::milliseconds(10));
  EXPECT_EQ(fast, "7");
  // Covers the limit timer too: the quick task ended after 10 ms, so its 1000 ms limit must have
  // been cancelled and not left to run out.
  EXPECT_EQ(clock.pendingTimers(), 0u);
}
