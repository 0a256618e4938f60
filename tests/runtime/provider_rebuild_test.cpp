// How elements rebuild: cycles, stale dependencies, keep-alive links of
// older builds, builds invalidated while they run, and late async results.
#include <gtest/gtest.h>

#include "runtime/provider/provider.h"
#include "support/event_loop.h"
#include "support/fake_clock.h"

using namespace rt;
using testing_support::drainEvents;

namespace rebuild_fixture {

// Counts builds of chosen, linked, bumping and fragileTimesTen together; each test here builds
// just one of these.
int builds = 0;

class Counter : public Notifier<int> {
 public:
  int build() override { return 0; }
  void increment() { setState(state() + 1); }
};
class Switch : public Notifier<bool> {
 public:
  bool build() override { return true; }
  void flip() { setState(!state()); }
};

const NotifierProvider<Counter> counter("counter");
// The two sides are auto-disposed so that exists() can show when chosen has let go of one.
const NotifierProvider<Counter> leftCounter("leftCounter", Lifetime::AutoDispose);
const NotifierProvider<Counter> rightCounter("rightCounter", Lifetime::AutoDispose);
const NotifierProvider<Switch> side("side");

// Naming the constant inside its own initializer is fine because the function runs only on a read,
// after construction.
const Provider<int> selfReading("selfReading", [](Ref& ref) { return ref.watch(selfReading) + 1; });
// ping's function names pong before pong is defined. A const object needs an initializer unless it
// is declared extern, hence this form.
extern const Provider<int> pong;
const Provider<int> ping("ping", [](Ref& ref) { return ref.watch(pong) + 1; });
// Uses read() where ping uses watch(), so the cycle is closed by a plain read and must be found
// all the same.
const Provider<int> pong("pong", [](Ref& ref) { return ref.read(ping) + 1; });

const Provider<int> chosen("chosen", [](Ref& ref) {
  ++builds;
  // Only the branch taken is watched, so each build may have a different set of dependencies.
  return ref.watch(side) ? ref.watch(leftCounter) : ref.watch(rightCounter);
});

std::vector<std::shared_ptr<KeepAliveLink>> links;
const Provider<int> linked(
    "linked",
    [](Ref& ref) {
      ++builds;
      links.push_back(std::make_shared<KeepAliveLink>(ref.keepAlive()));
      return ref.watch(counter);
    },
    Lifetime::AutoDispose);

// Its first build changes what it watches, so that build is stale at once.
const Provider<int> bumping("bumping", [](Ref& ref) {
  ++builds;
  const int v = ref.watch(counter);
  // Runs only when the counter is 0. The first build reads 0 and raises it to 1, and the second
  // reads 1, changes nothing and returns 1, so the rebuilding stops.
  if (v == 0) ref.notifier(counter)->increment();
  return v;
});

// The first build takes longer than the one after it.
const FutureProvider<int> racing("racing", [](Ref& ref) -> Task<int> {
  const int v = ref.watch(counter);
  co_await sleepFor(ref.clock(), std::chrono::milliseconds(v == 0 ? 50 : 10));
  co_return v;
});

const FutureProvider<int> slowSource("slowSource", [](Ref& ref) -> Task<int> {
  co_await sleepFor(ref.clock(), std::chrono::milliseconds(10));
  co_return 1;
});
// Loading until slowSource has data after 10 ms; the rebuild which that data causes then throws.
const Provider<AsyncValue<int>> failingDerived("failingDerived", [](Ref& ref) -> AsyncValue<int> {
  const auto source = ref.watch(slowSource);
  if (source.hasData()) throw Error(QStringLiteral("derived failed"));
  return AsyncValue<int>::loading();
});

// Fails while the counter is 1; what watches it is told either way.
const Provider<int> fragile("fragile", [](Ref& ref) {
  const int v = ref.watch(counter);
  if (v == 1) throw Error(QStringLiteral("fragile failed"));
  return v;
});
const Provider<int> fragileTimesTen("fragileTimesTen", [](Ref& ref) {
  ++builds;
  return ref.watch(fragile) * 10;
});

}  // namespace rebuild_fixture

namespace {
using namespace rebuild_fixture;

class ProviderRebuildTest : public ::testing::Test {
 protected:
  void SetUp() override {
    builds = 0;
    // linked appends to a global list, so links left by an earlier test would shift the indexes
    // that a test uses and keep old handles alive.
    links.clear();
  }
  testing_support::FakeClock clock;
};

// Gives the message of a failed read, or a fixed text when the read succeeds, so a failure that
// does not happen shows up as a plain mismatch of strings.
QString readError(ProviderContainer& c, const Provider<int>& p) {
  try {
    c.read(p);
  } catch (const Error& e) {
    return e.message();
  }
  return QStringLiteral("no error");
}

}  // namespace

TEST_F(ProviderRebuildTest, BuildCyclesFailWithTheProvidersNamed) {
  ProviderContainer c({}, &clock);
  EXPECT_EQ(readError(c, selfReading), QStringLiteral("provider cycle: selfReading -> selfReading"));
  EXPECT_EQ(readError(c, ping), QStringLiteral("provider cycle: ping -> pong -> ping"));
  // The error stays until something rebuilds them; the other one of the pair
  // holds the same error.
  EXPECT_EQ(readError(c, ping), QStringLiteral("provider cycle: ping -> pong -> ping"));
  // A fresh build that started at pong would name pong first. The path starting at ping shows that
  // pong kept the error from the build that ping began.
  EXPECT_EQ(readError(c, pong), QStringLiteral("provider cycle: ping -> pong -> ping"));
}

TEST_F(ProviderRebuildTest, DependenciesOfAnEarlierBuildAreDropped) {
  ProviderContainer c({}, &clock);
  auto sub = c.listen(chosen, [](const int*, const int&) {});
  c.notifier(side)->flip();  // now watches rightCounter only
  ASSERT_EQ(builds, 2);
  drainEvents();
  EXPECT_FALSE(c.exists(leftCounter));  // nothing watches it any more
  // Builds leftCounter anew, as it was disposed of. Its increment must leave builds at 2, since
  // the second build of chosen never watched it.
  c.read(leftCounter);
  c.notifier(leftCounter)->increment();
  EXPECT_EQ(builds, 2);
  c.notifier(rightCounter)->increment();
  EXPECT_EQ(builds, 3);
  EXPECT_EQ(c.read(chosen), 1);
}

TEST_F(ProviderRebuildTest, KeepAliveLinkOfAnEarlierBuildNoLongerCounts) {
  ProviderContainer c({}, &clock);
  EXPECT_EQ(c.read(linked), 0);
  c.notifier(counter)->increment();
  EXPECT_EQ(c.read(linked), 1);  // second build, second link
  ASSERT_EQ(links.size(), 2u);
  // Closes the link of the first build. The element must live on through the link of the second
  // build, and only closing that one lets it go.
  links[0]->close();
  drainEvents();
  EXPECT_TRUE(c.exists(linked));
  links[1]->close();
  drainEvents();
  EXPECT_FALSE(c.exists(linked));
}

TEST_F(ProviderRebuildTest, BuildInvalidatedWhileItRunsRunsAgain) {
  ProviderContainer c({}, &clock);
  EXPECT_EQ(c.read(bumping), 1);
  EXPECT_EQ(builds, 2);
}

TEST_F(ProviderRebuildTest, OlderAsyncBuildNeverOverwritesANewerResult) {
  ProviderContainer c({}, &clock);
  auto sub = c.listen(racing, [](const AsyncValue<int>*, const AsyncValue<int>&) {});
  // Starts a second build at time 0, while the first still has 50 ms to run. The second ends at 10
  // ms with 1; the first ends at 50 ms with 0, which must be thrown away.
  c.notifier(counter)->increment();
  clock.advance(std::chrono::milliseconds(10));
  ASSERT_TRUE(c.read(racing).hasData());
  EXPECT_EQ(*c.read(racing).valueOrNull(), 1);
  clock.advance(std::chrono::milliseconds(40));  // the first build ends now
  EXPECT_EQ(*c.read(racing).valueOrNull(), 1);
}

TEST_F(ProviderRebuildTest, ARebuildThatFailsTellsWhatWatchesIt) {
  ProviderContainer c({}, &clock);
  std::vector<int> heard;
  auto sub = c.listen(fragileTimesTen, [&](const int*, const int& v) { heard.push_back(v); });
  EXPECT_EQ(c.read(fragileTimesTen), 0);
  c.notifier(counter)->increment();
  // Not the value of the build before: the dependent holds the failure.
  EXPECT_EQ(readError(c, fragileTimesTen), QStringLiteral("fragile failed"));
  EXPECT_EQ(readError(c, fragile), QStringLiteral("fragile failed"));
  c.notifier(counter)->increment();
  EXPECT_EQ(c.read(fragileTimesTen), 20);
  // The counter goes 0, 1, 2. The value 0 came before any change, the step to 1 failed and gave no
  // value to report, and the step to 2 gives 2 * 10 = 20.
  EXPECT_EQ(heard, (std::vector<int>{20}));
}

TEST_F(ProviderRebuildTest, AwaitingADerivedValueEndsWhenItsRebuildFails) {
  ProviderContainer c({}, &clock);
  bool done = false;
  QString error;
  auto task = [](ProviderContainer& c, bool& done, QString& error) -> Task<void> {
    try {
      co_await c.future(failingDerived);
    } catch (const Error& e) {
      error = e.message();
    }
    // Set after the try block, so it turns true on success and on failure alike; the error text
    // tells which one it was.
    done = true;
  };
  auto t = task(c, done, error);
  EXPECT_FALSE(done);
  clock.advance(std::chrono::milliseconds(10));
  EXPECT_TRUE(done);
  EXPECT_EQ(error, QStringLiteral("derived failed"));
}
