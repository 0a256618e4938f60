/*
 * User actions, engine reports and profile changes go into the real connection notifier, and the
 * tests check what comes out: repository calls, the saved started_by_user flag and haptic impacts.
 * Each Harness builds a new container around fakes; statuses enter through repo->status and
 * profiles through g_activeProfile. Its run() waits for an action and then drains the event loop,
 * so that follow-up work is done before the checks. The profile stream is global and replaced by
 * each new Harness, so one Harness has to be finished with before the next is made.
 */
#include <gtest/gtest.h>

#include "proxy_core/core/haptic/haptic_service.h"
#include "proxy_core/core/preferences/preferences.h"
#include "proxy_core/core/preferences/shared_preferences_provider.h"
#include "proxy_core/features/connection/data/connection_repository_provider.h"
#include "proxy_core/features/connection/notifier/connection_notifier.h"
#include "proxy_core/features/profile/notifier/active_profile.h"
#include "support/connection/fake_connection_repository.h"
#include "support/event_loop.h"

using namespace proxy_core;
using testing_support::drainEvents;

namespace {

using FakeRepository = testing_support::FakeConnectionRepository;

class RecordingHaptics : public HapticPlatform {
 public:
  std::vector<HapticImpact> impacts;
  rt::Task<void> impact(HapticImpact i) override {
    impacts.push_back(i);
    co_return;
  }
};

rt::ValueStream<std::optional<ProfileEntity>> g_activeProfile;

class ScriptedActiveProfile : public ActiveProfile {
 public:
  rt::ValueStream<std::optional<ProfileEntity>> build() override { return g_activeProfile; }
};

// Fixed times, so that two profiles differ exactly when a test says so.
const QDateTime kStamp(QDate(2024, 5, 1), QTime(8, 0), Qt::UTC);
ProfileEntity profile(const QString& id, const QDateTime& lastUpdate = kStamp) {
  return LocalProfileEntity{id, true, id, lastUpdate};
}

struct Harness {
  // The stream and the first status are set before hold() builds the notifier, which then starts
  // from them. With seedStatus false the repository has reported nothing and the notifier stays
  // loading. The prefs are in the store from the start, as if saved by an earlier run.
  explicit Harness(bool seedStatus = true, std::map<QString, QVariant> prefs = {}) {
    store = SharedPreferences::inMemory(std::move(prefs));
    g_activeProfile = rt::ValueStream<std::optional<ProfileEntity>>::seeded(profile("A"));
    if (seedStatus) repo->status.add(ConnectionStatus::disconnected());
    container = std::make_unique<rt::ProviderContainer>(std::vector<rt::Override>{
        sharedPreferencesProvider.overrideWithValue(store),
        connectionRepositoryProvider.overrideWithValue(repo),
        hapticPlatformProvider.overrideWithValue(haptics),
        activeProfileProvider.overrideWith([] { return std::make_shared<ScriptedActiveProfile>(); }),
    });
    sub = container->hold(connectionNotifierProvider);
  }
  std::shared_ptr<ConnectionNotifier> notifier() { return container->notifier(connectionNotifierProvider); }
  rt::AsyncValue<ConnectionStatus> state() { return container->read(connectionNotifierProvider); }
  void run(rt::Task<void> t) {
    testing_support::await(std::move(t));
    drainEvents();
  }
  // Gives nullopt when the flag was not written yet, which is not the same as false.
  std::optional<bool> startedByUser() { return store->getBool("started_by_user"); }

  std::shared_ptr<SharedPreferences> store;
  std::shared_ptr<FakeRepository> repo = std::make_shared<FakeRepository>();
  std::shared_ptr<RecordingHaptics> haptics = std::make_shared<RecordingHaptics>();
  std::unique_ptr<rt::ProviderContainer> container;
  rt::Subscription sub;
};

enum class Start { Loading, Error, Disconnected, Connecting, Connected, Disconnecting };

// Brings the notifier to the start state and then forgets the calls and impacts made on the way,
// so that the table counts only the operation under test. Loading needs no step here, since it
// comes from a Harness without a first status, and Disconnected is what the Harness seeds.
void bring(Harness& h, Start s) {
  switch (s) {
    case Start::Loading:
      break;
    case Start::Error:
      // The error state comes from a refused connect and not from a reported status, so the
      // failure is set before the toggle.
      h.repo->failure = ConnectionFailure::unexpected(QString("boom"));
      h.run(h.notifier()->toggleConnection());
      break;
    case Start::Disconnected:
      break;
    case Start::Connecting:
      h.repo->status.add(ConnectionStatus::connecting());
      break;
    case Start::Connected:
      h.repo->status.add(ConnectionStatus::connected());
      break;
    case Start::Disconnecting:
      h.repo->status.add(ConnectionStatus::disconnecting());
      break;
  }
  h.repo->calls.clear();
  h.haptics->impacts.clear();
}

}  // namespace

TEST(ConnectionNotifierTest, OperationsByState) {
  struct Case {
    Start start;
    QStringList toggle, reconnect, abort;
  };
  // An empty list means that the request is ignored: Connecting can be aborted but not toggled,
  // and Disconnecting ignores all three. The active profile is A while reconnect is given B, so
  // the letter in a call shows which of the two was used.
  const std::vector<Case> table = {
      {Start::Loading, {}, {}, {}},
      {Start::Error, {"connect A 1"}, {}, {}},
      {Start::Disconnected, {"connect A 1"}, {}, {}},
      {Start::Connecting, {}, {}, {"disconnect"}},
      {Start::Connected, {"disconnect"}, {"reconnect B"}, {"disconnect"}},
      {Start::Disconnecting, {}, {}, {}},
  };
  for (const auto& c : table) {
    const auto label = static_cast<int>(c.start);
    {
      // Each operation gets its own Harness, because the one before may have moved the state away
      // from the start the row asks for.
      Harness h(c.start != Start::Loading);
      bring(h, c.start);
      h.run(h.notifier()->toggleConnection());
      EXPECT_EQ(h.repo->calls, c.toggle) << "toggle from " << label;
    }
    {
      Harness h(c.start != Start::Loading);
      bring(h, c.start);
      h.run(h.notifier()->reconnect(profile("B")));
      EXPECT_EQ(h.repo->calls, c.reconnect) << "reconnect from " << label;
    }
    {
      Harness h(c.start != Start::Loading);
      bring(h, c.start);
      h.run(h.notifier()->abortConnection());
      EXPECT_EQ(h.repo->calls, c.abort) << "abort from " << label;
    }
  }
}

// A toggle that connects saves true and one that disconnects saves false. A failure puts the flag
// back to false, whether the connect call is refused or the engine reports it later.
TEST(ConnectionNotifierTest, StartedByUserFollowsTheUserAndFailures) {
  Harness h;
  h.run(h.notifier()->toggleConnection());
  EXPECT_EQ(h.startedByUser(), true);
  // The test plays the engine's report itself. Without it the next toggle would not find a
  // connection to end.
  h.repo->status.add(ConnectionStatus::connected());
  h.run(h.notifier()->toggleConnection());
  EXPECT_EQ(h.startedByUser(), false);

  h.repo->status.add(ConnectionStatus::disconnected());
  h.repo->failure = ConnectionFailure::unexpected(QString("engine refused"));
  h.run(h.notifier()->toggleConnection());
  EXPECT_EQ(h.startedByUser(), false);
  ASSERT_TRUE(h.state().hasError());
  // The next toggle tries again.
  h.repo->calls.clear();
  h.run(h.notifier()->toggleConnection());
  EXPECT_EQ(h.repo->calls, QStringList{"connect A 1"});

  // A failure reported by the engine after a start resets the flag too.
  h.store->setBool("started_by_user", true);
  // The flag was just set to true in the store and no user action follows, so a false afterwards
  // comes from the notifier's own reaction to this status.
  h.repo->status.add(ConnectionStatus::disconnected(ConnectionFailure::unexpected(QString("crash"))));
  drainEvents();
  EXPECT_EQ(h.startedByUser(), false);
}

TEST(ConnectionNotifierTest, NoActiveProfileDoesNotConnect) {
  Harness h;
  g_activeProfile.add(std::nullopt);
  h.run(h.notifier()->toggleConnection());
  EXPECT_TRUE(h.repo->calls.isEmpty());
  // The flag and the light impact do not depend on a profile: both are there although no connect
  // was made and the status is still disconnected.
  EXPECT_EQ(h.startedByUser(), true);
  EXPECT_EQ(h.state().valueOrNull()->format(), "DISCONNECTED");
  EXPECT_EQ(h.haptics->impacts, std::vector<HapticImpact>{HapticImpact::Light});
}

TEST(ConnectionNotifierTest, ActiveProfileChanges) {
  struct Case {
    bool connected;
    std::optional<QString> from, to;
    QStringList calls;
  };
  // Only a connected core reacts. Another id reconnects with the new profile and losing the
  // profile disconnects, but a first profile or a changed row with the same id leaves the
  // connection alone.
  const std::vector<Case> table = {
      {true, "A", "B", {"reconnect B"}},         {true, "A", "A", {}},  {true, std::nullopt, "A", {}},
      {true, "A", std::nullopt, {"disconnect"}}, {false, "A", "B", {}},
  };
  for (const auto& c : table) {
    Harness h;
    g_activeProfile.add(c.from ? std::optional(profile(*c.from)) : std::nullopt);
    if (c.connected) h.repo->status.add(ConnectionStatus::connected());
    drainEvents();
    // Calls made while reaching the row's start do not count.
    h.repo->calls.clear();
    // A later time: the same id comes back as a changed row (a refresh).
    g_activeProfile.add(c.to ? std::optional(profile(*c.to, kStamp.addSecs(60))) : std::nullopt);
    drainEvents();
    // Rows that expect no call meet this condition at once, so for them it is the drain before it
    // that lets an unwanted call show up.
    testing_support::processUntil([&] { return h.repo->calls.size() >= c.calls.size(); }, 500);
    EXPECT_EQ(h.repo->calls, c.calls) << c.from.value_or("none").toStdString() << "->"
                                      << c.to.value_or("none").toStdString();
  }
}

TEST(ConnectionNotifierTest, HapticsFollowTheSwitch) {
  {
    Harness h;
    h.run(h.notifier()->toggleConnection());
    h.repo->status.add(ConnectionStatus::connecting());
    h.repo->status.add(ConnectionStatus::connected());
    drainEvents();
    h.run(h.notifier()->toggleConnection());
    // Two toggles and two status reports lead to three impacts, so one of the four events stays
    // silent. The order is checked too.
    EXPECT_EQ(h.haptics->impacts,
              (std::vector<HapticImpact>{HapticImpact::Light, HapticImpact::Heavy, HapticImpact::Medium}));
  }
  {
    // The setting is in the store before the notifier is built. With it off, neither the toggles
    // nor the connected report may give an impact.
    Harness h(true, {{"haptic_feedback", false}});
    h.run(h.notifier()->toggleConnection());
    h.repo->status.add(ConnectionStatus::connected());
    drainEvents();
    h.run(h.notifier()->toggleConnection());
    EXPECT_TRUE(h.haptics->impacts.empty());
  }
}

TEST(ConnectionNotifierTest, ServiceRunningFollowsConnectedAndIsFalseOnError) {
  Harness h;
  EXPECT_EQ(*h.container->read(serviceRunningProvider).valueOrNull(), false);
  // The provider is read right after this without a drain, so the new status has to be visible at
  // once.
  h.repo->status.add(ConnectionStatus::connected());
  EXPECT_EQ(*h.container->read(serviceRunningProvider).valueOrNull(), true);
  // The core must be down again first: a toggle while connected would disconnect and not reach the
  // refused connect.
  h.repo->status.add(ConnectionStatus::disconnected());
  h.repo->failure = ConnectionFailure(MissingPrivilege{});
  h.run(h.notifier()->toggleConnection());
  ASSERT_TRUE(h.state().hasError());
  // The value is dereferenced although the notifier is in error, so the provider has to give a
  // plain false there and not be without a value.
  EXPECT_EQ(*h.container->read(serviceRunningProvider).valueOrNull(), false);
}
