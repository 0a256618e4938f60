/*
 * The VPN state and its notifier run in a container with scripted proxy core parts and a fake
 * clock. Steps reach the notifier either from the test, which calls markConnected and its siblings
 * directly, or from g_core, whose statuses the mirror turns into the same calls. The connected
 * time moves only when a test advances the clock, and what travels through streams needs the event
 * loop to run before the state is read.
 */
#include <gtest/gtest.h>

#include "app/features/connect/state/status_mirror.h"
#include "app/features/connect/state/vpn_state_notifier.h"
#include "proxy_core/core/preferences/shared_preferences_provider.h"
#include "proxy_core/features/connection/notifier/connection_notifier.h"
#include "proxy_core/features/proxy/data/proxy_repository_provider.h"
#include "proxy_core/features/proxy/notifier/active_proxy_notifier.h"
#include "support/event_loop.h"
#include "support/fake_clock.h"

using app::VpnMode;
using app::VpnState;
using app::VpnStatus;
using namespace std::chrono_literals;

namespace {

// Groups on demand and a record of the delay tests asked for.
class RecordingProxies : public proxy_core::ProxyRepository {
 public:
  QStringList tests;
  rt::ValueStream<GroupsOrFailure> groups;
  rt::ValueStream<GroupsOrFailure> watchActiveProxies() override { return groups; }
  rt::Deferred<void, proxy_core::ProxyFailure> urlTest(QString tag) override {
    // The work is in a static coroutine because its parameters live in the coroutine's own frame.
    // Were this lambda the coroutine, it would read its captures from the lambda object, which may
    // be gone when the task resumes.
    return [this, tag]() -> rt::Task<std::expected<void, proxy_core::ProxyFailure>> { return run(this, tag); };
  }
  static rt::Task<std::expected<void, proxy_core::ProxyFailure>> run(RecordingProxies* self, QString tag) {
    // Recorded inside the task, so a delay test that is only prepared and not run leaves no entry.
    self->tests << tag;
    co_return std::expected<void, proxy_core::ProxyFailure>();
  }
  void publishAuto() {
    proxy_core::ProxyGroupEntity g;
    g.tag = QStringLiteral("select");
    proxy_core::ProxyItemEntity item;
    item.tag = QStringLiteral("auto");
    g.items.push_back(item);
    groups.add(Groups{g});
  }
};

// The proxy core's status as the test plays it.
rt::ValueStream<proxy_core::ConnectionStatus> g_core;
class ScriptedCore : public proxy_core::ConnectionNotifier {
 public:
  // Hands out the shared stream, so a status added to g_core later still reaches the notifier.
  rt::ValueStream<proxy_core::ConnectionStatus> build() override { return g_core; }
};

class VpnStateTest : public ::testing::Test {
 protected:
  VpnStateTest()
      : proxies(std::make_shared<RecordingProxies>()),
        c({proxy_core::sharedPreferencesProvider.overrideWithValue(proxy_core::SharedPreferences::inMemory()),
           proxy_core::serviceRunningProvider.overrideWithValue(rt::AsyncValue<bool>::data(true)),
           proxy_core::proxyRepositoryProvider.overrideWithValue(proxies),
           proxy_core::connectionNotifierProvider.overrideWith([] {
             // A new stream each time the notifier is created keeps statuses of an earlier test
             // out. It also means that a status added before the notifier exists goes to a stream
             // that is then replaced.
             g_core = rt::ValueStream<proxy_core::ConnectionStatus>();
             return std::make_shared<ScriptedCore>();
           })},
          &clock) {}

  std::shared_ptr<app::VpnStateNotifier> vpn() { return c.notifier(app::vpnStateProvider); }
  VpnState state() { return c.read(app::vpnStateProvider); }
  // Advances in single seconds, so a timer that ticks every second gets its turn at each step, as
  // in real use. One long advance plays a late tick instead.
  void seconds(int n) {
    for (int i = 0; i < n; ++i) clock.advance(1s);
  }

  // Constructed ahead of the container, which takes its address, and destroyed after it.
  testing_support::FakeClock clock;
  std::shared_ptr<RecordingProxies> proxies;
  rt::ProviderContainer c;
};

}  // namespace

TEST(VpnStateValueTest, FormsAndCopy) {
  const VpnState s;
  EXPECT_EQ(s.toString(),
            "VpnState(status: VpnStatus.disconnected, currentNode: , currentIp: , mode: VpnMode.fast, connectionTime: "
            "00:00:00, uploadSpeed: 0, downloadSpeed: 0, ping: 0)");
  const auto t = s.copyWith(VpnStatus::connected, VpnMode::secure, QStringLiteral("00:00:05"));
  EXPECT_EQ(t.status, VpnStatus::connected);
  EXPECT_EQ(t.mode, VpnMode::secure);
  EXPECT_EQ(t.connectionTime, "00:00:05");
  EXPECT_NE(s, t);
  // A copy without arguments keeps every field. Equal states must also hash alike, or they could
  // not serve as keys in a hash.
  EXPECT_EQ(s.copyWith(), s);
  EXPECT_EQ(qHash(s), qHash(VpnState{}));
  EXPECT_LT(VpnStatus::connected, VpnStatus::disconnected);
  EXPECT_EQ(VpnState::formatDuration(61), "00:01:01");
  // 3725 s is 3600 + 2 * 60 + 5. Hours are padded to two digits but not cut at a day or at 99, so
  // 360000 s shows 100 hours.
  EXPECT_EQ(VpnState::formatDuration(3725), "01:02:05");
  EXPECT_EQ(VpnState::formatDuration(360000), "100:00:00");
}

TEST_F(VpnStateTest, ClockCountsFromTheStartWhileConnected) {
  EXPECT_EQ(state(), VpnState{});
  vpn()->markConnected();
  EXPECT_EQ(state().status, VpnStatus::connected);
  seconds(61);
  EXPECT_EQ(state().connectionTime, "00:01:01");
  // A second markConnected while connected keeps the one clock.
  vpn()->markConnected();
  // The timers are counted directly, since a second clock need not show in the text.
  EXPECT_EQ(clock.pendingTimers(), 1u);
  // 61 s have passed already, so this brings the total to 3725 s.
  seconds(3725 - 61);
  EXPECT_EQ(state().connectionTime, "01:02:05");
  // A late tick (the loop was busy) shows the real time, not one more second.
  clock.advance(2500ms);
  // 3725 s and 2.5 s make 3727.5 s, cut down to whole seconds: 01:02:07.
  EXPECT_EQ(state().connectionTime, "01:02:07");

  vpn()->switchMode(VpnMode::secure);
  EXPECT_EQ(state().status, VpnStatus::connected);
  EXPECT_EQ(state().connectionTime, "01:02:07");
  EXPECT_EQ(state().mode, VpnMode::secure);

  // Ends the session only: the time goes back to zero and no timer stays pending, but the chosen
  // mode is kept.
  vpn()->markDisconnected();
  EXPECT_EQ(state().connectionTime, "00:00:00");
  EXPECT_EQ(state().mode, VpnMode::secure);
  EXPECT_EQ(clock.pendingTimers(), 0u);
  seconds(3);
  EXPECT_EQ(state().connectionTime, "00:00:00");

  // Reconnecting starts again at zero.
  vpn()->markConnected();
  seconds(2);
  EXPECT_EQ(state().connectionTime, "00:00:02");
}

TEST_F(VpnStateTest, RepeatedStepsNotifyNobody) {
  int changes = 0;
  // The counts are checked without running the event loop, so the listener has to be called within
  // the step itself.
  auto sub = c.listen(app::vpnStateProvider, [&](const VpnState*, const VpnState&) { ++changes; });
  vpn()->setConnecting();
  vpn()->setConnecting();
  EXPECT_EQ(changes, 1);
  vpn()->setDisconnecting();
  vpn()->setDisconnecting();
  EXPECT_EQ(changes, 2);
}

TEST_F(VpnStateTest, DelayTestOnlyWithAnActiveOutbound) {
  // Held through both halves of the test, so that the active proxy is watching when the group is
  // published.
  auto watchProxy = c.hold(proxy_core::activeProxyNotifierProvider);
  vpn()->markConnected();
  testing_support::drainEvents();
  EXPECT_TRUE(proxies->tests.isEmpty());  // no group reported yet

  // A new start needs a disconnect first, because markConnected while connected carries on with
  // the running session.
  vpn()->markDisconnected();
  proxies->publishAuto();
  ASSERT_TRUE(
      testing_support::processUntil([&] { return c.read(proxy_core::activeProxyNotifierProvider).hasData(); }, 2000));
  vpn()->markConnected();
  ASSERT_TRUE(testing_support::processUntil([&] { return !proxies->tests.isEmpty(); }, 2000));
  EXPECT_EQ(proxies->tests, QStringList{"auto"});
}

// No page watches: once read, the mirror moves VpnState along the core for
// the life of the container, through the same steps as mirrorStepFor.
TEST_F(VpnStateTest, TheMirrorFollowsTheCoreWithoutAPage) {
  using Status = proxy_core::ConnectionStatus;
  // This read has to come before the first status: it sets up the mirror and the notifier it
  // follows, and with them the stream that g_core then refers to.
  c.read(app::vpnStateMirrorProvider);
  auto statusIs = [&](VpnStatus s) { return testing_support::processUntil([&] { return state().status == s; }, 2000); };
  g_core.add(Status::connecting());
  EXPECT_TRUE(statusIs(VpnStatus::connecting));
  g_core.add(Status::connected());
  ASSERT_TRUE(statusIs(VpnStatus::connected));
  seconds(2);
  EXPECT_EQ(state().connectionTime, "00:00:02") << "the clock runs";
  g_core.add(Status::disconnecting());
  EXPECT_TRUE(statusIs(VpnStatus::disconnecting));
  // A failure carries the last status: still disconnecting.
  g_core.addError(std::make_exception_ptr(std::runtime_error("engine gone")));
  // No change is expected, so there is no condition to wait for. The loop is run until it is empty
  // and the status must have stayed as it was.
  testing_support::drainEvents();
  EXPECT_EQ(state().status, VpnStatus::disconnecting);
  g_core.add(Status::disconnected(proxy_core::ConnectionFailure::unexpected(QStringLiteral("x"))));
  EXPECT_TRUE(statusIs(VpnStatus::disconnected));
  EXPECT_EQ(state().connectionTime, "00:00:00");
}
