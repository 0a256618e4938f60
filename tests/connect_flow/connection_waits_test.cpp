// What the flow waits for while the engine stops: only a report of
// "disconnected" ends the wait, or the time limit.
#include <gtest/gtest.h>

#include "app/features/connect/flow/connection_waits.h"
#include "proxy_core/core/haptic/haptic_platform.h"
#include "proxy_core/core/preferences/shared_preferences_provider.h"
#include "proxy_core/features/connection/data/connection_repository_provider.h"
#include "proxy_core/features/connection/notifier/connection_notifier.h"
#include "proxy_core/features/profile/notifier/active_profile.h"
#include "runtime/provider/provider_container.h"
#include "support/connection/fake_connection_repository.h"
#include "support/event_loop.h"
#include "support/fake_clock.h"

using proxy_core::ConnectionStatus;
using namespace std::chrono_literals;

namespace {

// The wait runs against the real connection notifier, fed by a fake repository, so each test
// scripts the statuses and moves the time itself. The fixture puts the core in "connected" and
// lets the notifier take that in, which gives every wait a known start. A test then starts
// waitForCore, which copies the outcome into a Wait, adds statuses or advances the clock, and runs
// the event loop before it looks at the flags. No profile is active, so profile changes play no
// part.
class NoActiveProfile : public proxy_core::ActiveProfile {
 public:
  rt::ValueStream<std::optional<proxy_core::ProfileEntity>> build() override {
    return rt::ValueStream<std::optional<proxy_core::ProfileEntity>>::seeded(std::nullopt);
  }
};

struct Wait {
  bool done = false;
  bool disconnected = false;
};

// The result is stored before done is set, so whoever sees done can read disconnected. The Wait is
// written after the suspension and must outlive the task; the tests declare it first for that
// reason.
rt::Task<void> waitForCore(rt::ProviderContainer* c, Wait* w) {
  auto waiting = app::waitForCoreDisconnected(c, 3s);
  w->disconnected = co_await waiting;
  w->done = true;
}

class CoreDisconnectedWait : public ::testing::Test {
 protected:
  void SetUp() override {
    repo->status.add(ConnectionStatus::connected());
    hold = c.hold(proxy_core::connectionNotifierProvider);
    ASSERT_TRUE(
        testing_support::processUntil([&] { return c.read(proxy_core::connectionNotifierProvider).hasData(); }));
  }

  // Members are destroyed in reverse order: the hold, then the container, and the clock the
  // container was given by address last.
  testing_support::FakeClock clock;
  std::shared_ptr<testing_support::FakeConnectionRepository> repo =
      std::make_shared<testing_support::FakeConnectionRepository>();
  rt::ProviderContainer c{
      {proxy_core::connectionRepositoryProvider.overrideWithValue(repo),
       proxy_core::hapticPlatformProvider.overrideWithValue(std::make_shared<proxy_core::NoHapticPlatform>()),
       proxy_core::activeProfileProvider.overrideWith([] { return std::make_shared<NoActiveProfile>(); }),
       proxy_core::sharedPreferencesProvider.overrideWithValue(proxy_core::SharedPreferences::inMemory())},
      &clock};
  rt::Subscription hold;
};

}  // namespace

TEST_F(CoreDisconnectedWait, ReportsOnTheWayDoNotEndIt) {
  Wait w;
  auto task = waitForCore(&c, &w);
  for (const auto& s :
       {ConnectionStatus::disconnecting(), ConnectionStatus::connecting(), ConnectionStatus::connected()}) {
    repo->status.add(s);
    testing_support::drainEvents();
    EXPECT_FALSE(w.done) << s.toString().toStdString();
  }
  repo->status.add(ConnectionStatus::disconnected(proxy_core::ConnectionFailure::unexpected(QStringLiteral("x"))));
  ASSERT_TRUE(testing_support::processUntil([&] { return w.done; }));
  EXPECT_TRUE(w.disconnected) << "a failure is a stop too";
}

TEST_F(CoreDisconnectedWait, GivesUpAtTheLimit) {
  Wait w;
  auto task = waitForCore(&c, &w);
  repo->status.add(ConnectionStatus::disconnecting());
  // One millisecond short of the 3 s limit. The next advance reaches exactly 3000 ms, so the limit
  // itself already counts as expired.
  clock.advance(2999ms);
  testing_support::drainEvents();
  EXPECT_FALSE(w.done);
  clock.advance(1ms);
  ASSERT_TRUE(testing_support::processUntil([&] { return w.done; }));
  EXPECT_FALSE(w.disconnected);
}

TEST_F(CoreDisconnectedWait, AlreadyDisconnectedEndsAtOnce) {
  repo->status.add(ConnectionStatus::disconnected());
  // The notifier must have taken in the status before the wait starts, or the wait would begin
  // from the "connected" of SetUp.
  ASSERT_TRUE(testing_support::processUntil(
      [&] { return c.read(proxy_core::connectionNotifierProvider).valueOrNull()->isDisconnected(); }));
  Wait w;
  auto task = waitForCore(&c, &w);
  testing_support::drainEvents();
  EXPECT_TRUE(w.done);
  EXPECT_TRUE(w.disconnected);
}
