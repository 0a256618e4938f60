/*
 * Tests the flag that tells whether the present options differ from those last applied to the
 * running service. A stub repository supplies the applied record, two switch notifiers stand in
 * for the running state and the present options, and a fake clock decides which changes fall into
 * the 100 ms quiet period. Harness wires these into one container; a test moves time, writes a
 * record or a running state, and reads flag once pending events have been handled. The cases cover
 * the time limit, a stopped service, a restart and what listeners see during a build.
 */
#include <gtest/gtest.h>

#include "proxy_core/features/config_option/config_options.h"
#include "proxy_core/features/connection/data/connection_repository_provider.h"
#include "proxy_core/features/connection/notifier/config_option_notifier.h"
#include "proxy_core/features/connection/notifier/connection_notifier.h"
#include "support/event_loop.h"
#include "support/fake_clock.h"

using namespace proxy_core;
using testing_support::drainEvents;

namespace {

using Unsupported = std::expected<Unit, ConnectionFailure>;

// Only the option record that was last applied matters here.
class AppliedOptionRepository : public ConnectionRepository {
 public:
  // Set directly by the tests, also halfway through one, to play a new apply.
  std::optional<SingboxConfigOption> applied;

  rt::ValueStream<ConnectionStatus> watchConnectionStatus() override { return {}; }
  rt::Deferred<SingboxConfigOption, ConnectionFailure> getConfigOption() override {
    return [] { return ready(std::expected<SingboxConfigOption, ConnectionFailure>(SingboxConfigOption{})); };
  }
  rt::Deferred<Unit, ConnectionFailure> setup() override { return unsupported(); }
  rt::Deferred<Unit, ConnectionFailure> applyConfigOption(SingboxConfigOption) override { return unsupported(); }
  rt::Deferred<Unit, ConnectionFailure> connect(QString, bool) override { return unsupported(); }
  rt::Deferred<Unit, ConnectionFailure> disconnect() override { return unsupported(); }
  rt::Deferred<Unit, ConnectionFailure> reconnect(QString, bool) override { return unsupported(); }
  std::optional<SingboxConfigOption> lastAppliedOption() const override { return applied; }

 private:
  template <class T>
  static rt::Task<T> ready(T v) {
    // v is taken by value and so lives in the coroutine frame; a reference could dangle once the
    // caller's temporary is gone.
    co_return v;
  }
  static rt::Deferred<Unit, ConnectionFailure> unsupported() {
    return [] { return ready(Unsupported(std::unexpect, ConnectionFailure::unexpected(QString("unsupported")))); };
  }
};

class RunningSwitch : public rt::Notifier<rt::AsyncValue<bool>> {
 public:
  // Stays loading until a test sets a value, which is how the wait for the first running state is
  // produced.
  rt::AsyncValue<bool> build() override { return rt::AsyncValue<bool>::loading(); }
};
const rt::NotifierProvider<RunningSwitch> runningSwitchProvider("runningSwitchProvider");

// The option record of the moment, written by the test.
class OptionsSwitch : public rt::Notifier<SingboxConfigOption> {
 public:
  SingboxConfigOption build() override { return {}; }
};
const rt::NotifierProvider<OptionsSwitch> optionsSwitchProvider("optionsSwitchProvider");

rt::Task<SingboxConfigOption> computed(SingboxConfigOption o) { co_return o; }

SingboxConfigOption withDns(const QString& dns) {
  SingboxConfigOption o;
  o.remoteDnsAddress = dns;
  return o;
}
const SingboxConfigOption kApplied = withDns("udp://1.1.1.1");
const SingboxConfigOption kOther = withDns("udp://8.8.8.8");
const SingboxConfigOption kThird = withDns("tcp://9.9.9.9");

struct Harness {
  explicit Harness(std::optional<bool> running, std::optional<SingboxConfigOption> applied = kApplied) {
    // The applied record is in place before anything can build the notifier.
    repo->applied = std::move(applied);
    container = std::make_unique<rt::ProviderContainer>(
        std::vector<rt::Override>{
            connectionRepositoryProvider.overrideWithValue(repo),
            serviceRunningProvider.overrideWith([](rt::Ref& ref) { return ref.watch(runningSwitchProvider); }),
            ConfigOptions::singboxConfigOptions.overrideWith(
                [](rt::Ref& ref) { return computed(ref.watch(optionsSwitchProvider)); }),
        },
        &clock);
    // Comes before hold, so the first build already finds a running value; with nullopt the switch
    // stays loading.
    if (running) setRunning(*running);
    sub = container->hold(configOptionNotifierProvider);
    drainEvents();
  }
  void setRunning(bool running) {
    container->notifier(runningSwitchProvider)->setState(rt::AsyncValue<bool>::data(running));
    drainEvents();
  }
  void options(const SingboxConfigOption& o) {
    container->notifier(optionsSwitchProvider)->setState(o);
    drainEvents();
  }
  // Writes the record `afterMs` after the previous step.
  void optionsAfter(int afterMs, const SingboxConfigOption& o) {
    // Time moves first, so the write happens at the later moment and afterMs is the full gap.
    clock.advance(rt::Millis(afterMs));
    options(o);
  }
  rt::AsyncValue<bool> flag() { return container->read(configOptionNotifierProvider); }

  // Declared before container, which is given a pointer to it, while sub is declared last. Members
  // are destroyed in reverse order, so the subscription ends first and the clock last.
  testing_support::FakeClock clock;
  std::shared_ptr<AppliedOptionRepository> repo = std::make_shared<AppliedOptionRepository>();
  std::unique_ptr<rt::ProviderContainer> container;
  rt::Subscription sub;
};

const auto kFalse = rt::AsyncValue<bool>::data(false);
const auto kTrue = rt::AsyncValue<bool>::data(true);

}  // namespace

TEST(ConfigOptionNotifier, FollowsChangesAgainstTheAppliedRecordWhileRunning) {
  Harness h(true);
  EXPECT_EQ(h.flag(), kFalse);
  h.optionsAfter(200, kApplied);  // the same record again
  EXPECT_EQ(h.flag(), kFalse);
  h.optionsAfter(200, kOther);
  EXPECT_EQ(h.flag(), kTrue);
  h.optionsAfter(200, kApplied);  // written back
  EXPECT_EQ(h.flag(), kFalse);
}

TEST(ConfigOptionNotifier, ChangesWithinOneHundredMillisecondsOfTheLastOneTakenAreIgnored) {
  struct Case {
    int gapMs;
    bool taken;
  };
  // The limit itself still belongs to the quiet period: a gap of 100 ms is ignored, 101 ms is
  // taken.
  const Case cases[] = {{50, false}, {100, false}, {101, true}, {400, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gapMs);
    // After a taken change...
    {
      Harness h(true);
      h.optionsAfter(500, kOther);
      ASSERT_EQ(h.flag(), kTrue);
      // With kOther taken at 500 ms, writing kApplied at 600 ms leaves the flag true, while at 601
      // ms it turns false.
      h.optionsAfter(c.gapMs, kApplied);
      EXPECT_EQ(h.flag(), c.taken ? kFalse : kTrue);
    }
    // ...and after the build, whose immediate first call counts as taken.
    {
      Harness h(true);
      // The clock has not moved since the build, so this gap is counted from the build itself.
      h.optionsAfter(c.gapMs, kOther);
      EXPECT_EQ(h.flag(), c.taken ? kTrue : kFalse);
    }
  }
}

TEST(ConfigOptionNotifier, SecondOfTwoChangesFiftyMillisecondsApartKeepsTheFirstVerdictUntilALaterChange) {
  Harness h(true);
  h.optionsAfter(500, kOther);
  h.optionsAfter(50, kApplied);
  // The write at 550 ms was ignored, so the flag stays true although the options equal the applied
  // record again. The write at 1050 ms differs from it anyway, and the one at 1550 ms brings the
  // flag back to false.
  EXPECT_EQ(h.flag(), kTrue);
  h.optionsAfter(500, kThird);
  EXPECT_EQ(h.flag(), kTrue);
  h.optionsAfter(500, kApplied);
  EXPECT_EQ(h.flag(), kFalse);
}

TEST(ConfigOptionNotifier, NothingMakesItTrueWhileNotRunningOrBeforeTheFirstApply) {
  struct Case {
    const char* name;
    std::optional<bool> running;
    std::optional<SingboxConfigOption> applied;
  };
  const Case cases[] = {
      {"not running", false, kApplied},
      {"running, nothing applied yet", true, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Either the service is down or there is no applied record to compare with, so even records
    // written well outside the quiet period leave the flag false.
    Harness h(c.running, c.applied);
    EXPECT_EQ(h.flag(), kFalse);
    h.optionsAfter(500, kOther);
    h.optionsAfter(500, kThird);
    EXPECT_EQ(h.flag(), kFalse);
  }
}

TEST(ConfigOptionNotifier, WaitsForTheFirstRunningValue) {
  Harness h(std::nullopt);
  EXPECT_TRUE(h.flag().isLoading());
  h.setRunning(true);
  EXPECT_EQ(h.flag(), kFalse);
  h.optionsAfter(500, kOther);
  EXPECT_EQ(h.flag(), kTrue);
}

TEST(ConfigOptionNotifier, ReconnectStartsOverAgainstTheNewlyAppliedRecord) {
  Harness h(true);
  h.optionsAfter(500, kOther);
  ASSERT_EQ(h.flag(), kTrue);

  // Going down: false, and it stays false.
  h.setRunning(false);
  EXPECT_EQ(h.flag(), kFalse);
  h.optionsAfter(500, kApplied);
  h.optionsAfter(500, kOther);
  EXPECT_EQ(h.flag(), kFalse);

  // Coming up with the present record applied: false, then true on a change.
  h.repo->applied = kOther;
  h.clock.advance(rt::Millis(500));
  // The applied record has to be replaced before this call, because the verdicts after the restart
  // are measured against kOther and no longer against kApplied.
  h.setRunning(true);
  EXPECT_EQ(h.flag(), kFalse);
  h.optionsAfter(50, kThird);  // right after the build: ignored
  EXPECT_EQ(h.flag(), kFalse);
  // This is 550 ms after the build, and kApplied now counts as a difference because kOther is the
  // applied record.
  h.optionsAfter(500, kApplied);
  EXPECT_EQ(h.flag(), kTrue);
  h.optionsAfter(500, kOther);
  EXPECT_EQ(h.flag(), kFalse);
}

TEST(ConfigOptionNotifier, ABuildShowsNoPassingVerdict) {
  // The record of the moment already differs when the holder is built; the
  // build still ends at false, and listeners never see a true on the way.
  Harness h(false);
  h.options(kOther);
  std::vector<rt::AsyncValue<bool>> seen;
  // Listening starts before the switch to running, so that values published during the rebuild are
  // recorded; the final value alone would not reveal a brief true.
  auto sub =
      h.container->listen(configOptionNotifierProvider,
                          [&](const rt::AsyncValue<bool>*, const rt::AsyncValue<bool>& next) { seen.push_back(next); });
  h.setRunning(true);
  EXPECT_EQ(h.flag(), kFalse);
  for (const auto& s : seen) EXPECT_NE(s, kTrue);
}
