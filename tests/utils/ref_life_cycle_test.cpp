#include <gtest/gtest.h>

#include "proxy_core/utils/ref_life_cycle.h"
#include "runtime/provider/provider.h"
#include "support/event_loop.h"
#include "support/fake_clock.h"

using namespace std::chrono_literals;
using testing_support::drainEvents;

namespace {

int g_builds = 0;
int g_disposals = 0;

class Tick : public rt::Notifier<int> {
 public:
  int build() override { return 0; }
  void next() { setState(state() + 1); }
};
const rt::NotifierProvider<Tick> tickProvider("tickProvider");

class ActiveOutbound : public rt::Notifier<QString> {
 public:
  QString build() override {
    ++g_builds;
    ref().watch(tickProvider);
    proxy_core::RefLifeCycle::disposeDelay(ref(), 20s);
    ref().onDispose([] { ++g_disposals; });
    return QStringLiteral("none");
  }
  void select(QString tag) { setState(std::move(tag)); }
};
const rt::NotifierProvider<ActiveOutbound> activeOutboundProvider("activeOutboundProvider", rt::Lifetime::AutoDispose);

class DisposeDelayTest : public ::testing::Test {
 protected:
  void SetUp() override { g_builds = g_disposals = 0; }
  rt::Subscription listen(rt::ProviderContainer& c) { return c.hold(activeOutboundProvider); }
  testing_support::FakeClock clock;
};

}  // namespace

TEST_F(DisposeDelayTest, AListenerArrivingWithinTheDelayKeepsTheState) {
  rt::ProviderContainer c({}, &clock);
  auto first = listen(c);
  c.notifier(activeOutboundProvider)->select("proxy-hk");
  first.cancel();

  clock.advance(10s);
  drainEvents();
  auto second = listen(c);
  EXPECT_EQ(c.read(activeOutboundProvider), "proxy-hk");
  EXPECT_EQ(g_builds, 1);

  // The delay starts again when the second listener leaves.
  second.cancel();
  clock.advance(19s);
  drainEvents();
  EXPECT_TRUE(c.exists(activeOutboundProvider));
  EXPECT_EQ(g_disposals, 0);
  clock.advance(1s);
  drainEvents();
  EXPECT_FALSE(c.exists(activeOutboundProvider));
  EXPECT_EQ(g_disposals, 1);
}

TEST_F(DisposeDelayTest, IsDisposedAfterTheDelayAndRebuiltOnNextUse) {
  rt::ProviderContainer c({}, &clock);
  {
    auto sub = listen(c);
    c.notifier(activeOutboundProvider)->select("proxy-jp");
  }
  clock.advance(20s);
  drainEvents();
  EXPECT_FALSE(c.exists(activeOutboundProvider));

  auto sub = listen(c);
  EXPECT_EQ(c.read(activeOutboundProvider), "none");
  EXPECT_EQ(g_builds, 2);
}

TEST_F(DisposeDelayTest, DisposalCancelsThePendingTimer) {
  {
    rt::ProviderContainer c({}, &clock);
    auto sub = listen(c);
    sub.cancel();
    EXPECT_EQ(clock.pendingTimers(), 1u);
  }
  EXPECT_EQ(g_disposals, 1);
  EXPECT_EQ(clock.pendingTimers(), 0u);
}

TEST_F(DisposeDelayTest, ARebuildWhileNobodyListensStillEndsAfterTheDelay) {
  rt::ProviderContainer c({}, &clock);
  listen(c).cancel();
  clock.advance(5s);
  c.notifier(tickProvider)->next();  // rebuilt on the next read, unheard
  EXPECT_EQ(c.read(activeOutboundProvider), "none");
  EXPECT_EQ(g_builds, 2);
  clock.advance(19s);
  drainEvents();
  EXPECT_TRUE(c.exists(activeOutboundProvider));
  clock.advance(1s);
  drainEvents();
  EXPECT_FALSE(c.exists(activeOutboundProvider));
}
