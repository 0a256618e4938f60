/*
 * Runs the start-up sequence with a temporary folder, in-memory preferences and a hand-moved
 * clock, and judges it by its log lines: which steps began, in what order and where it stopped.
 * What a test overrides decides where the run fails, such as a missing environment or a store that
 * refuses writes. Each test starts the coroutine, turns the event loop until it reports its end,
 * and then reads the captured records. The last two tests cover the restoring of a desktop proxy,
 * which comes before the steps.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "proxy_core/bootstrap/bootstrap.h"
#include "proxy_core/core/app_info/environment.h"
#include "proxy_core/core/directories/app_directories.h"
#include "proxy_core/core/preferences/shared_preferences_provider.h"
#include "proxy_core/features/profile/data/profile_repository_provider.h"
#include "proxy_core/features/profile/notifier/active_profile.h"
#include "proxy_core/gen/singbox_library_loader.h"
#include "proxy_core/singbox/service/system_proxy_recovery.h"
#include "runtime/error_text.h"
#include "support/event_loop.h"
#include "support/fake_clock.h"
#include "support/folder_directories.h"
#include "support/forwarding_preferences.h"
#include "support/log_capture.h"

using namespace proxy_core;

namespace {

// An active profile that never arrives.
class SilentActiveProfile : public ActiveProfile {
 public:
  // An empty stream gives no value, so whoever waits for the profile is released only by a time
  // limit.
  rt::ValueStream<std::optional<ProfileEntity>> build() override { return {}; }
};

// A store whose writes throw, so the migration fails.
class ThrowingStore : public testing_support::ForwardingPreferences {
 protected:
  bool admit(Write, const QString&, const QString&) override { throw rt::Error("disk gone"); }
};

// Filled in by the coroutine and polled by the test. The done flag is set last, so once it is seen
// the error, if there is one, is already in place.
struct BootRun {
  std::optional<QString> error;
  bool done = false;
};

// Turns an exception into text, so a failed start-up ends as normally as a good one and the
// waiting loop sees it. Both pointers are used after suspension, so the container and the run must
// outlive the task; the tests declare them before it.
rt::Task<void> boot(rt::ProviderContainer* c, BootRun* run) {
  try {
    co_await lazyBootstrap(*c);
  } catch (...) {
    run->error = rt::describeError(std::current_exception());
  }
  run->done = true;
}

class BootstrapTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir.isValid()); }
  // A null store means fresh in-memory preferences. Without the environment its provider is left
  // as it is, and reading that fails with "override environmentProvider", which ends the run at
  // the app info step. The profile repository is given as null, which is enough for its step to
  // pass.
  std::vector<rt::Override> overrides(bool withEnvironment = true, std::shared_ptr<SharedPreferences> store = nullptr) {
    std::vector<rt::Override> o{
        testing_support::directoriesIn(dir.path()),
        sharedPreferencesProvider.overrideWithValue(store ? store : SharedPreferences::inMemory()),
        profileRepositoryProvider.overrideWithValue(nullptr),
        activeProfileProvider.overrideWith([] { return std::make_shared<SilentActiveProfile>(); }),
    };
    if (withEnvironment) o.push_back(environmentProvider.overrideWithValue(Environment::prod));
    return o;
  }
  // Keeps the messages of the "bootstrap" logger in the order they were recorded, so positions in
  // the result can be compared.
  QStringList bootstrapLines() const {
    QStringList lines;
    for (const auto& r : logs.records())
      if (r.loggerName == "bootstrap") lines << r.message;
    return lines;
  }

  QTemporaryDir dir;
  // The containers are locals of the test bodies and keep this clock's address; as a member it
  // outlives them.
  testing_support::FakeClock clock;
  testing_support::LogCapture logs;
};

}  // namespace

TEST_F(BootstrapTest, RunsTheStepsInOrderAndSkipsASlowActiveProfile) {
  rt::ProviderContainer c(overrides(), &clock);
  BootRun run;
  auto t = boot(&c, &run);
  ASSERT_TRUE(
      testing_support::processUntil([&] { return bootstrapLines().contains("initializing [active profile]"); }));
  EXPECT_FALSE(run.done);
  // The limit on the active profile is measured on this clock, so time may move only after the
  // step has begun. Moved earlier, the timer would start afterwards and nothing would ever end the
  // wait.
  clock.advance(std::chrono::milliseconds(1000));
  ASSERT_TRUE(testing_support::processUntil([&] { return run.done; }));
  EXPECT_FALSE(run.error) << run.error->toStdString();

  // Strips each line down to the step's name: the prefix "initializing [" has 14 characters, and
  // the last one is the closing bracket, so "initializing [app info]" gives "app info".
  QStringList started;
  for (const auto& line : bootstrapLines())
    if (line.startsWith("initializing [")) started << line.mid(14).chopped(1);
  // "sing-box" follows "active profile" although the latter ran out of time: that step may fail
  // without ending the start-up.
  EXPECT_EQ(started, (QStringList{"directories", "app info", "preferences", "preferences migration", "logs repository",
                                  "logger controller", "profile repository", "active profile", "sing-box"}));
  const auto text = bootstrapLines().join('\n');
  // The clock stood still during the first step, hence 0ms, and the total is exactly the 1000 ms
  // advanced by hand.
  EXPECT_TRUE(text.contains("[directories] initialized in 0ms"));
  EXPECT_TRUE(text.contains("[active profile] error initializing"));
  EXPECT_TRUE(text.contains("sb plugin bootstrap took [1000ms]"));
  EXPECT_TRUE(QFile::exists(dir.path() + "/app.log"));
  EXPECT_TRUE(QFile::exists(dir.path() + "/box.log"));
}

TEST_F(BootstrapTest, MissingEnvironmentEndsAtAppInfo) {
  rt::ProviderContainer c(overrides(false), &clock);
  BootRun run;
  auto t = boot(&c, &run);
  ASSERT_TRUE(testing_support::processUntil([&] { return run.done; }));
  ASSERT_TRUE(run.error);
  EXPECT_EQ(*run.error, "override environmentProvider");
  const auto lines = bootstrapLines();
  EXPECT_TRUE(lines.contains("[app info] error initializing"));
  // Preferences would be the next step after app info, so its missing line shows that nothing
  // further was begun.
  EXPECT_FALSE(lines.contains("initializing [preferences]"));
}

TEST_F(BootstrapTest, FailingMigrationEndsStartUp) {
  rt::ProviderContainer c(overrides(true, std::make_shared<ThrowingStore>()), &clock);
  BootRun run;
  auto t = boot(&c, &run);
  ASSERT_TRUE(testing_support::processUntil([&] { return run.done; }));
  ASSERT_TRUE(run.error);
  const auto lines = bootstrapLines();
  const auto failed = lines.indexOf("preferences migration failed");
  ASSERT_GE(failed, 0);
  // The migration reports its own failure and the step then reports it again, with no line between
  // them. The following step in the order, the logs repository, must not begin.
  EXPECT_EQ(lines.indexOf("[preferences migration] error initializing"), failed + 1);
  EXPECT_FALSE(lines.contains("initializing [logs repository]"));
}

namespace {
// A file that cannot be opened or parsed gives an empty object, so the comparisons that follow
// fail on missing values.
QJsonObject readJson(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QJsonDocument::fromJson(f.readAll()).object();
}
// The file is closed, and its content flushed, when the function returns, so it can be read right
// afterwards.
void writeJson(const QString& path, const QJsonObject& o) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(QJsonDocument(o).toJson());
}
}  // namespace

TEST_F(BootstrapTest, ADesktopProxyLeftByAKilledRunIsRestoredBeforeAnyStepCanFail) {
  // The desktop as a run killed while connected leaves it: pointing at its
  // dead port, with the engine's journal of the user's own setting.
  const QString desktop = dir.path() + "/desktop-proxy.json";
  const QJsonObject own{{"mode", "auto"}, {"http", "10.0.0.1:3128"}};
  const QString dead = "127.0.0.1:12334";
  const QJsonObject applied{{"mode", "manual"}, {"http", dead}, {"https", dead}, {"socks", dead}};
  writeJson(desktop, applied);
  // The journal names the settings file, what stood there before and what the engine put in its
  // place. The applied part equals what the desktop file holds now, so the setting is still the
  // one the killed run left.
  writeJson(proxy_core::systemProxyJournalPath(dir.path()),
            {{"backend", "file:" + desktop},
             {"previous", QJsonObject{{"mode", "auto"}, {"http", "10.0.0.1:3128"}, {"https", ""}, {"socks", ""}}},
             {"applied", applied}});
  // The restoring goes through the engine library, so its path must be set before the start-up
  // begins. The path is shared by the whole process and is put back at the end for the tests that
  // follow.
  SingboxLibraryLoader::setPathForTesting(QString::fromUtf8(CORE_PATH));

  // The start-up fails at its second step; the setting is back all the same.
  rt::ProviderContainer c(overrides(false), &clock);
  BootRun run;
  auto t = boot(&c, &run);
  ASSERT_TRUE(testing_support::processUntil([&] { return run.done; }, 10000));
  EXPECT_TRUE(run.error);
  const auto now = readJson(desktop);
  // The mode returns from manual to auto, the address from port 12334 to 3128, and the socks entry
  // becomes empty again. The journal is removed too, so a later start does not restore the same
  // setting twice.
  EXPECT_EQ(now["mode"], "auto");
  EXPECT_EQ(now["http"], "10.0.0.1:3128");
  EXPECT_EQ(now["socks"], "");
  EXPECT_FALSE(QFile::exists(proxy_core::systemProxyJournalPath(dir.path())));
  SingboxLibraryLoader::setPathForTesting(std::nullopt);
}

TEST_F(BootstrapTest, WithoutAJournalTheEngineLibraryIsNotOpened) {
  // A library that cannot be opened would log its failure if it were tried.
  SingboxLibraryLoader::setPathForTesting(dir.path() + "/no-such-libcore.so");
  rt::ProviderContainer c(overrides(false), &clock);
  BootRun run;
  auto t = boot(&c, &run);
  ASSERT_TRUE(testing_support::processUntil([&] { return run.done; }));
  // The proof is indirect: an attempt to open the missing library would leave a record under this
  // logger name.
  for (const auto& r : logs.records()) EXPECT_NE(r.loggerName, "SystemProxyRecovery") << r.message.toStdString();
  SingboxLibraryLoader::setPathForTesting(std::nullopt);
}
