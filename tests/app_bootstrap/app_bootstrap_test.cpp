/*
 * Runs the app's real start-up inside the test process and checks what it leaves behind: the
 * logged steps, window and tray, the API client's token and parameters, stored preferences and the
 * exit status. Each test builds a BootHarness, adjusts its preferences, fakes or extra overrides,
 * starts it, and reads what the harness recorded. Tests that need no control of time call start()
 * and assert at once; the others call start(true), move the fake clock or act mid-boot, and then
 * settle(). Captures are created before the start, so that they receive the boot's lines.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <csignal>

#include "app/core/app_info/app_info_state.h"
#include "app/core/bootstrap/umeng_analytics.h"
#include "app/core/network/sign_in_notice.h"
#include "app/core/network/unauthorized_hook.h"
#include "boot_harness.h"
#include "embedding/method_channel.h"
#include "proxy_core/features/connection/notifier/connection_notifier.h"
#include "proxy_core/features/profile/data/profile_repository_provider.h"
#include "proxy_core/features/profile/notifier/active_profile.h"
#include "support/forwarding_preferences.h"
#include "support/log_capture.h"
#include "support/message_capture.h"
#include "support/parked_calls.h"

using boot_testing::BootHarness;
using testing_support::processUntil;

namespace {

// Compared as a whole list, so an added, missing or swapped step fails. The names are the ones
// printed between brackets in the log lines.
const QStringList kSteps{
    "sb plugin bootstrap",   "device info",        "app info",       "network",     "directories",      "preferences",
    "preferences migration", "profile repository", "active profile", "system tray", "window controller"};

// Returns the step names in the order they were logged. The prefix "initializing [" is 14
// characters long, so "initializing [network]" becomes "network]" after mid(14) and "network"
// after chopped(1). Lines about finished or failed steps do not start with the prefix and are left
// out.
QStringList startedSteps(const QStringList& lines) {
  QStringList started;
  for (const auto& line : lines)
    if (line.startsWith("initializing [")) started << line.mid(14).chopped(1);
  return started;
}

// The stream it returns is default-built and brings no profile, so anything that waits for a first
// value goes on waiting until its own time limit ends the wait.
class NeverActiveProfile : public proxy_core::ActiveProfile {
 public:
  rt::ValueStream<std::optional<proxy_core::ProfileEntity>> build() override { return {}; }
};

// A store whose second read of the migration's version fails: the proxy
// core's migration passes, the app's own run of it fails.
class SecondMigrationFails final : public testing_support::ForwardingPreferences {
 public:
  using ForwardingPreferences::ForwardingPreferences;
  // Only reads of the version key are counted, and exactly the second one throws; a third would be
  // forwarded again, like the reads of other keys.
  QVariant get(const QString& k) const override {
    if (k == "preferences_version" && ++versionReads_ == 2) throw rt::Error("store unreadable");
    return ForwardingPreferences::get(k);
  }

 private:
  // Mutable because the overridden get() is const but has to count.
  mutable int versionReads_ = 0;
};

// A keyring that is there but answers no read until the test lets it go (a
// wedged or locked Secret Service).
class SilentCredentials final : public proxy_core::CredentialStore {
 public:
  bool available() const override { return true; }
  // Suspends in parked until releaseAll(). The value it then gives differs from the tokens the
  // test expects, so an answer that was wrongly used would show up.
  rt::Task<std::optional<QString>> read(QString) override {
    co_await parked.park();
    co_return QStringLiteral("late-token");
  }
  // Counts the attempt and reports success; the count lets the test prove that no write was tried.
  rt::Task<bool> write(QString, QString) override {
    ++writes;
    co_return true;
  }
  rt::Task<bool> remove(QString) override { co_return true; }

  testing_support::ParkedCalls parked;
  int writes = 0;
};

class AppStartUp : public ::testing::Test {
 protected:
  // The hook is process-wide, so one left by an earlier test would make the checks for a set or
  // empty hook meaningless.
  void SetUp() override { app::onUnauthorized = {}; }
  void TearDown() override { app::onUnauthorized = {}; }
};

}  // namespace

TEST_F(AppStartUp, RunsItsStepsInOrderAndShowsTheRootView) {
  testing_support::MessageCapture lines;
  testing_support::LogCapture logs;
  // Version and build number apart, so that each parameter shows its own.
  QCoreApplication::setApplicationVersion(QStringLiteral("1.2.3+45"));
  BootHarness h;
  auto credentials = proxy_core::makeInMemoryCredentialStore();
  ASSERT_TRUE(testing_support::await(credentials->write("auth_token", "saved-token")));
  // start() copies the extra overrides when it builds its list, so the store has to be filled and
  // added before that call.
  h.extra.push_back(proxy_core::credentialStoreProvider.overrideWithValue(credentials));
  h.start();
  ASSERT_EQ(h.main->stage(), app::AppMain::Stage::running) << lines.all().toStdString();

  EXPECT_EQ(startedSteps(lines.lines()), kSteps);
  // Nothing advances the harness's fake clock in this test, so each duration is exactly 0ms and
  // the line can be compared as a whole.
  for (const auto& step : kSteps)
    EXPECT_TRUE(lines.lines().contains("[" + step + "] initialized in 0ms")) << step.toStdString();
  EXPECT_TRUE(lines.lines().contains("bootstrap took 0ms"));
  EXPECT_TRUE(logs.contains("silent start [Disabled]"));

  EXPECT_EQ(h.shown, 1);
  EXPECT_TRUE(h.window->visible);
  EXPECT_TRUE(static_cast<bool>(app::onUnauthorized));
  const auto info = h.main->container()->read(app::appInfoStateProvider);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->platform, "macos");
  EXPECT_EQ(info->deviceType, app::DeviceType::phone);

  // The API client got the stores, the saved token and the public parameters.
  EXPECT_EQ(h.dio.authToken().current(), "saved-token");
  const auto& params = h.dio.publicParams();
  EXPECT_EQ(params.value("app_key").toString(), "AbBsCiHt73330084");
  EXPECT_EQ(params.value("platform").toString(), "macos");
  EXPECT_EQ(params.value("device_id").toString(), *h.device.deviceId());
  EXPECT_EQ(params.value("ad_channel").toString(), "guanwang");
  // The application version "1.2.3+45" is split at the plus sign: the part before it is the
  // version, the part after it the build number.
  EXPECT_EQ(params.value("app_version").toString(), "1.2.3");
  EXPECT_EQ(params.value("build_number").toString(), "45");
  EXPECT_EQ(params.value("device_name").toString(), h.device.deviceName());
  EXPECT_TRUE(h.dio.preferences());

  // Quitting releases the root view before the container.
  h.main->shutDown();
  EXPECT_EQ(h.released, 1);
  EXPECT_EQ(h.main->container(), nullptr);
  EXPECT_FALSE(static_cast<bool>(app::onUnauthorized));
}

TEST_F(AppStartUp, TheUnauthorisedHookAbortsTheConnectionAndIgnoresItsErrors) {
  BootHarness h;
  h.start();
  ASSERT_EQ(h.main->stage(), app::AppMain::Stage::running);
  // Held until the end of the test, so that the notifier stays in use between the separate reads
  // below.
  auto keep = h.main->container()->hold(proxy_core::connectionNotifierProvider);
  // Brings the app to a connected state first; without a connection the hook would have nothing to
  // abort.
  h.engine->status.add(proxy_core::SingboxStatus::started());
  ASSERT_TRUE(processUntil([&] {
    const auto s = h.main->container()->read(proxy_core::connectionNotifierProvider);
    return s.hasData() && s.valueOrNull()->isConnected();
  }));
  // Makes the engine answer the stop with an error. It has to be set before the hook runs, which
  // must then finish without passing that error on.
  h.engine->stopResult = "engine refused";
  EXPECT_NO_THROW(testing_support::await(app::onUnauthorized()));
  // Shows that the hook really reached the engine, as a hook that did nothing would not throw
  // either.
  EXPECT_TRUE(h.engine->calls.contains("stop"));
}

TEST_F(AppStartUp, StartsTheAnalyticsWithTheChannelAndGoesOnWhenTheyFail) {
  QStringList calls;
  // Uses the messenger and channel name of the app's own analytics, so the handler below receives
  // the calls the start-up makes.
  const embedding::MethodChannel analytics(embedding::defaultMessenger(), app::UmengAnalytics::kChannel);
  analytics.setMethodCallHandler([&](const embedding::MethodCall& call, embedding::MethodChannel::Result result) {
    // Records the method, a space and the arguments joined by commas. An empty argument leaves two
    // commas in a row, and a call without arguments ends in the space, as the expected list shows.
    calls << call.method + " " + call.arguments.toVariant().toStringList().join(',');
    result(embedding::MethodResult::error("unavailable"));
  });
  BootHarness h;
  h.start();
  // The result is not checked here: if fewer than two calls arrive, the comparison of the lists
  // below fails and prints them.
  testing_support::processUntil([&] { return calls.size() == 2; });
  // The handler writes to a local list, so it is taken off the channel before that list goes out
  // of scope.
  analytics.setMethodCallHandler({});
  EXPECT_EQ(h.main->stage(), app::AppMain::Stage::running);
  EXPECT_EQ(calls, (QStringList{"initCommon 0123456789abcdef01234567,,guanwang", "setPageCollectionModeManual "}));
}

// Breaks the first step, one in the middle and the last, each by an override that throws in a
// provider the step needs. A failure must name its step, stop the boot there and exit with status
// 1.
TEST_F(AppStartUp, AFailingStepEndsWithItsNameAndStatusOne) {
  struct Case {
    const char* step;
    // A function instead of a ready override, so that each case builds its own inside its run.
    std::function<rt::Override()> fault;
  };
  const std::vector<Case> cases{
      {"sb plugin bootstrap",
       [] {
         return proxy_core::profileRepositoryProvider.overrideWith(
             [](rt::Ref&) -> rt::Task<std::shared_ptr<proxy_core::ProfileRepository>> {
               throw rt::Error("database gone");
               // Not reached, but it makes the lambda a coroutine: the error then ends up in the
               // returned task instead of being thrown by the call itself.
               co_return std::shared_ptr<proxy_core::ProfileRepository>();
             });
       }},
      {"network",
       [] {
         return proxy_core::credentialStoreProvider.overrideWith(
             [](rt::Ref&) -> std::shared_ptr<proxy_core::CredentialStore> { throw rt::Error("keychain gone"); });
       }},
      {"window controller",
       [] {
         return app::windowManagerProvider.overrideWith(
             [](rt::Ref&) -> std::shared_ptr<app::WindowManager> { throw rt::Error("no main window"); });
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step);
    // A new capture for each case keeps the lines of the previous boot out of the checks below.
    testing_support::MessageCapture lines;
    BootHarness h;
    h.extra.push_back(c.fault());
    h.start();
    ASSERT_TRUE(processUntil([&] { return h.exitStatus.has_value(); }));
    EXPECT_EQ(*h.exitStatus, 1);
    EXPECT_EQ(h.main->stage(), app::AppMain::Stage::failed);
    ASSERT_TRUE(h.failureMessage);
    EXPECT_TRUE(h.failureMessage->contains(QStringLiteral("启动步骤「%1」失败").arg(c.step)))
        << h.failureMessage->toStdString();
    const QStringList seen = lines.lines();
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [&](const QString& l) {
      return l.startsWith(QStringLiteral("[%1] error: ").arg(c.step));
    }));
    // The failing step has to be the last one started, so no later step ran. For "network" this
    // means that "directories" does not appear.
    EXPECT_EQ(startedSteps(lines.lines()).last(), c.step);
    EXPECT_EQ(h.shown, 0);
    EXPECT_FALSE(static_cast<bool>(app::onUnauthorized));
  }
}

// Two waits of 1000ms follow each other, one in the proxy core and one in the app's own step. The
// second is checked on both sides of its limit: after 999ms the boot is still starting, and 1ms
// more lets it go on.
TEST_F(AppStartUp, SkipsASlowActiveProfileAfterOneSecond) {
  testing_support::MessageCapture lines;
  testing_support::LogCapture logs;
  BootHarness h;
  h.extra.push_back(
      proxy_core::activeProfileProvider.overrideWith([] { return std::make_shared<NeverActiveProfile>(); }));
  // Returns without settling, since the boot cannot finish until the test moves the clock.
  h.start(true);
  // The proxy core's own start-up waits for it first.
  ASSERT_TRUE(processUntil([&] { return logs.contains("initializing [active profile]"); }));
  h.clock.advance(rt::Millis(1000));
  // The app's limit counts from the moment its step begins, so the clock may only be moved again
  // once that line has appeared.
  ASSERT_TRUE(processUntil([&] { return lines.lines().contains("initializing [active profile]"); }));
  h.clock.advance(rt::Millis(999));
  // Gives a limit that fired too early the chance to take effect before the stage is read.
  testing_support::drainEvents();
  EXPECT_EQ(h.main->stage(), app::AppMain::Stage::starting);
  h.clock.advance(rt::Millis(1));
  h.settle();
  EXPECT_EQ(h.main->stage(), app::AppMain::Stage::running);
  EXPECT_TRUE(lines.lines().contains("[active profile] error: timed out after 1000ms"));
  EXPECT_TRUE(lines.lines().contains("initializing [window controller]"));
  EXPECT_EQ(h.shown, 1);
}

TEST_F(AppStartUp, SilentStartLeavesTheWindowHiddenUntilConsole) {
  testing_support::LogCapture logs;
  BootHarness h;
  // start() writes these preferences to the store's file, so they have to be set before it.
  h.prefs["silent_start"] = true;
  h.start();
  ASSERT_EQ(h.main->stage(), app::AppMain::Stage::running);
  EXPECT_TRUE(logs.contains("silent start [Enabled]"));
  EXPECT_TRUE(logs.contains("silent start, remain hidden accessible via tray"));
  EXPECT_FALSE(h.window->visible);
  // Checks the recorded calls as well as the state, so that a window shown briefly and hidden
  // again would also fail.
  EXPECT_FALSE(h.window->calls.contains("show"));

  // Chosen by its label, which has to match the text of the tray menu's entry exactly.
  h.tray->choose("控制台");
  testing_support::drainEvents();
  EXPECT_TRUE(h.window->visible);
  EXPECT_TRUE(h.window->focused);
}

TEST_F(AppStartUp, SilentStartWithoutATrayShowsTheWindow) {
  BootHarness h;
  // Without a tray icon a hidden window could not be opened again, so the silent start must give
  // way.
  h.tray->present = false;
  h.prefs["silent_start"] = true;
  h.start();
  ASSERT_EQ(h.main->stage(), app::AppMain::Stage::running);
  EXPECT_TRUE(h.window->visible);
}

TEST_F(AppStartUp, AFailingMigrationEmptiesTheStoreAndGoesOn) {
  testing_support::MessageCapture lines;
  BootHarness h;
  // The test keeps its own pointer to the store to look at its keys after the boot. The three
  // values exist only so that there is something to empty.
  auto store = std::make_shared<SecondMigrationFails>(proxy_core::SharedPreferences::inMemory(
      {{"onboarding_completed", true}, {"auth_logged_in", true}, {"auth_user", QString("{}")}}));
  h.extra.push_back(proxy_core::sharedPreferencesProvider.overrideWithValue(store));
  h.start();
  ASSERT_EQ(h.main->stage(), app::AppMain::Stage::running) << lines.all().toStdString();
  EXPECT_TRUE(store->keys().isEmpty()) << store->keys().join(",").toStdString();
  // The step still counts as initialized, because the failed migration is dealt with inside it and
  // does not stop the boot.
  EXPECT_TRUE(lines.lines().contains("[preferences migration] initialized in 0ms"));
  EXPECT_EQ(h.shown, 1);
}

TEST_F(AppStartUp, ASecondLaunchDuringTheStartUpOpensTheWindowOnceStarted) {
  BootHarness h;
  // With a silent start the window would stay hidden, so only the request made during the boot can
  // explain a visible one.
  h.prefs["silent_start"] = true;
  h.start(true);
  // Comes while the stage is still starting, so the request has to be remembered until there is a
  // window to open.
  h.main->raiseWindow();
  h.settle();
  ASSERT_EQ(h.main->stage(), app::AppMain::Stage::running);
  EXPECT_TRUE(h.window->visible);
  EXPECT_TRUE(h.window->focused);
}

// Both cases store a signed-in state and differ only in the token. With "t1" the sign-in stays and
// no notice is pending; without it the flag, the guest mark and the user are gone and the notice
// waits.
TEST_F(AppStartUp, AStoredSignInWhoseTokenIsGoneEndsAtOnceWithOneNotice) {
  const struct {
    const char* name;
    std::map<QString, QVariant> more;
    bool signedIn;
  } cases[] = {
      {"the token is there", {{"auth_token", "t1"}}, true},
      {"the keyring gave none", {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The pending notice outlives a harness, so it is cleared before each case and once more after
    // the loop.
    app::sign_in_notice::resetForTesting();
    std::map<QString, QVariant> values{
        {"onboarding_completed", true}, {"auth_logged_in", true}, {"is_guest", true}, {"auth_user", QString("{}")}};
    // insert() adds missing keys and leaves existing ones alone, so a case can add to the common
    // values but not replace them.
    values.insert(c.more.begin(), c.more.end());
    auto store = proxy_core::SharedPreferences::inMemory(values);
    BootHarness h;
    h.extra.push_back(proxy_core::sharedPreferencesProvider.overrideWithValue(store));
    h.start();
    ASSERT_EQ(h.main->stage(), app::AppMain::Stage::running);
    EXPECT_EQ(store->getBool("auth_logged_in"), c.signedIn);
    EXPECT_EQ(store->containsKey("is_guest"), c.signedIn);
    EXPECT_EQ(store->containsKey("auth_user"), c.signedIn);
    EXPECT_EQ(app::sign_in_notice::pending(),
              c.signedIn ? std::nullopt : std::optional(QString::fromUtf8(app::sign_in_notice::kLost)));
  }
  app::sign_in_notice::resetForTesting();
}

TEST_F(AppStartUp, TerminatingSignalsQuitTheWayTheTrayMenuDoes) {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal);
    BootHarness h;
    h.start();
    ASSERT_EQ(h.main->stage(), app::AppMain::Stage::running);
    // The signal goes to this very process, so the app has to be running and handling it; the
    // default action would end the test program.
    ASSERT_EQ(::raise(signal), 0);
    // Abort (the engine asked to stop), tray icon removed, window closed for good.
    ASSERT_TRUE(processUntil([&] { return h.window->destroyed; }, 10000));
    EXPECT_TRUE(h.tray->destroyed);
    ::raise(signal);  // a second one while quitting changes nothing
    testing_support::drainEvents();
    // The exit callback belongs to failed starts; quitting by a signal must not go through it.
    EXPECT_FALSE(h.exitStatus.has_value());
  }
}

TEST_F(AppStartUp, AKeyringThatNeverAnswersCountsAsUnavailable) {
  const struct {
    const char* name;
    std::map<QString, QVariant> more;
    QString token;  // the token this run goes on with
  } cases[] = {
      {"the token only in the keyring: signed out with the notice", {}, ""},
      // Kept in memory for this run, as without a keyring; the plain copy goes.
      {"an older version's plain copy", {{"auth_token", QString("plain-token")}}, "plain-token"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    app::sign_in_notice::resetForTesting();
    testing_support::LogCapture logs;
    auto keyring = std::make_shared<SilentCredentials>();
    std::map<QString, QVariant> values{
        {"onboarding_completed", true}, {"auth_logged_in", true}, {"auth_user", QString("{}")}};
    values.insert(c.more.begin(), c.more.end());
    auto store = proxy_core::SharedPreferences::inMemory(values);
    BootHarness h;
    h.extra.push_back(proxy_core::sharedPreferencesProvider.overrideWithValue(store));
    h.extra.push_back(proxy_core::credentialStoreProvider.overrideWithValue(keyring));
    h.start(true);
    // Waits until the read is really parked, because its time limit only runs from there.
    ASSERT_TRUE(processUntil([&] { return keyring->parked.size() == 1; }));
    // One millisecond short of the limit: after 4999ms the boot still waits, and the next
    // millisecond ends the wait at 5000ms.
    h.clock.advance(app::AuthTokenStore::kReadLimit - rt::Millis(1));
    testing_support::drainEvents();
    EXPECT_EQ(h.main->stage(), app::AppMain::Stage::starting);
    h.clock.advance(rt::Millis(1));
    h.settle();
    ASSERT_EQ(h.main->stage(), app::AppMain::Stage::running);
    EXPECT_TRUE(logs.contains("the credential store gave no answer within 5000ms: taken as unavailable"));
    EXPECT_EQ(h.dio.authToken().current(), c.token);
    // An empty token means that the stored sign-in is ended; with "plain-token" it stays.
    EXPECT_EQ(store->getBool("auth_logged_in"), !c.token.isEmpty());
    EXPECT_EQ(app::sign_in_notice::pending(),
              c.token.isEmpty() ? std::optional(QString::fromUtf8(app::sign_in_notice::kLost)) : std::nullopt);
    EXPECT_FALSE(store->containsKey("auth_token"));
    EXPECT_EQ(keyring->writes, 0) << "no write to a keyring that did not answer";

    // Lets the parked read finish after the app has given up on it, to prove that "late-token"
    // does not replace the token in use.
    keyring->parked.releaseAll();
    testing_support::drainEvents();
    EXPECT_EQ(h.dio.authToken().current(), c.token) << "a late answer is dropped";
  }
  app::sign_in_notice::resetForTesting();
}
