/*
 * Checks preferences as provider state: a notifier reads its start value from the shared store,
 * and an update changes the store first and the state only if that succeeded. Each test builds its
 * own container with the store or file path overridden. The store provider is asynchronous, so its
 * future is awaited before a preference is read. The last tests cover that provider itself,
 * opening a real file.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "proxy_core/core/app_info/environment.h"
#include "proxy_core/core/preferences/debug_mode_notifier.h"
#include "proxy_core/core/preferences/preferences.h"
#include "proxy_core/core/preferences/preferences_notifier.h"
#include "support/event_loop.h"
#include "support/forwarding_preferences.h"
#include "support/log_capture.h"

using namespace proxy_core;
using testing_support::await;

namespace {

// Shared by the tests below, while the state lives in each test's container. The default is 1000
// and the accepted range is 1 to 65535.
const auto portPreference = PreferencesNotifier<qint64>::create(
    QStringLiteral("test-port"), 1000, {.validator = [](const qint64& v) { return v > 0 && v < 65536; }});

struct PreferencesNotifierTest : ::testing::Test {
  // Has to run before a test touches the container, which is null until then.
  void open(std::map<QString, QVariant> values = {}) {
    store = SharedPreferences::inMemory(std::move(values));
    container = std::make_unique<rt::ProviderContainer>(
        std::vector<rt::Override>{sharedPreferencesProvider.overrideWithValue(store)});
    // Preferences are read synchronously below, so the store has to be ready by the time this
    // returns.
    await(container->future(sharedPreferencesProvider));
  }
  // Kept next to the container so that a test can look at the stored value directly and compare it
  // with the notifier's state.
  std::shared_ptr<SharedPreferences> store;
  std::unique_ptr<rt::ProviderContainer> container;
};

TEST_F(PreferencesNotifierTest, StateStartsAsTheStoredValue) {
  open({{"test-port", QVariant(qint64(8080))}});
  EXPECT_EQ(container->read(portPreference), 8080);
}

TEST_F(PreferencesNotifierTest, AcceptedUpdateChangesStoreAndStateAndTellsWatchers) {
  open();
  std::vector<qint64> seen;
  auto sub = container->listen(portPreference, [&](const qint64*, const qint64& v) { seen.push_back(v); });
  await(container->notifier(portPreference)->update(2000));
  EXPECT_EQ(container->read(portPreference), 2000);
  EXPECT_EQ(store->getInt("test-port"), 2000);
  // One entry only: listening does not report the starting 1000, and the update is reported once.
  EXPECT_EQ(seen, std::vector<qint64>{2000});
}

TEST_F(PreferencesNotifierTest, RejectedUpdateLeavesStoreAndStateAlone) {
  open({{"test-port", QVariant(qint64(8080))}});
  testing_support::LogCapture log;
  std::vector<qint64> seen;
  auto sub = container->listen(portPreference, [&](const qint64*, const qint64& v) { seen.push_back(v); });
  // 70000 lies above 65535. The update completes without throwing; the refusal shows only in the
  // log and in the unchanged values.
  await(container->notifier(portPreference)->update(70000));
  EXPECT_EQ(container->read(portPreference), 8080);
  EXPECT_EQ(store->getInt("test-port"), 8080);
  EXPECT_TRUE(seen.empty());
  EXPECT_TRUE(log.contains("invalid value [70000] for preference [test-port](qint64)"));
}

TEST_F(PreferencesNotifierTest, StoreRefusingTheWriteLeavesTheState) {
  // Refuses each write it is asked to admit. The value 2000 passes the validator, so the state
  // staying at 1000 comes from the store's answer alone.
  struct RefusingStore : testing_support::ForwardingPreferences {
    bool admit(Write, const QString&, const QString&) override { return false; }
  };
  // Built by hand because open() would put a plain in-memory store in place of the refusing one.
  container = std::make_unique<rt::ProviderContainer>(
      std::vector<rt::Override>{sharedPreferencesProvider.overrideWithValue(std::make_shared<RefusingStore>())});
  await(container->future(sharedPreferencesProvider));
  await(container->notifier(portPreference)->update(2000));
  EXPECT_EQ(container->read(portPreference), 1000);
}

TEST_F(PreferencesNotifierTest, GeneralKeysAndTheirDefaults) {
  open();
  EXPECT_FALSE(container->read(Preferences::silentStart));
  EXPECT_TRUE(container->read(Preferences::disableMemoryLimit));
  EXPECT_FALSE(container->read(Preferences::startedByUser));
  EXPECT_TRUE(container->read(Preferences::markNewProfileActive));
  await(container->notifier(Preferences::startedByUser)->update(true));
  // Pins the key's spelling in the store: under another spelling, a choice saved earlier would
  // read as the default.
  EXPECT_EQ(store->getBool("started_by_user"), true);
}

TEST(DebugModeNotifierTest, DefaultFollowsTheEnvironmentAndAStoredValueWins) {
  struct Case {
    const char* name;
    Environment environment;
    // An empty map means the key was never written, which differs from a stored false: in dev the
    // first reads as true, the second as false.
    std::map<QString, QVariant> stored;
    bool expected;
  };
  const std::vector<Case> cases{
      {"prod, never written", Environment::prod, {}, false},
      {"dev, never written", Environment::dev, {}, true},
      {"prod, written true", Environment::prod, {{"debug_mode", true}}, true},
      {"dev, written false", Environment::dev, {{"debug_mode", false}}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new container for each row keeps the state read for one row from reaching the next.
    rt::ProviderContainer container({sharedPreferencesProvider.overrideWithValue(SharedPreferences::inMemory(c.stored)),
                                     environmentProvider.overrideWithValue(c.environment)});
    await(container.future(sharedPreferencesProvider));
    EXPECT_EQ(container.read(debugModeNotifierProvider), c.expected);
  }
}

TEST(SharedPreferencesProviderTest, OpensTheFileItIsPointedAt) {
  QTemporaryDir dir;
  const QString path = dir.filePath("shared_preferences.json");
  // Written through a separate store that is gone by the end of this line, so the value found
  // below must come from the file.
  SharedPreferences::open(path)->setString("k", "v");
  testing_support::LogCapture log;
  rt::ProviderContainer container({preferencesFilePathProvider.overrideWithValue(path)});
  auto store = await(container.future(sharedPreferencesProvider));
  EXPECT_EQ(store->getString("k"), QString("v"));
  EXPECT_TRUE(log.contains("initializing preferences"));
}

TEST(SharedPreferencesProviderTest, UnreadableStoreFailsTheProvider) {
  QTemporaryDir dir;
  // A directory in place of the file cannot be read as one.
  const QString path = dir.filePath("shared_preferences.json");
  // Creates the path itself as a directory, so the file's name exists but opening it for reading
  // fails.
  QDir().mkpath(path);
  testing_support::LogCapture log;
  rt::ProviderContainer container({preferencesFilePathProvider.overrideWithValue(path)});
  // The error arrives through the awaited future. The provider does not fall back to an empty
  // store, which would hide the user's settings.
  EXPECT_THROW(await(container.future(sharedPreferencesProvider)), rt::Error);
  EXPECT_TRUE(log.contains("error initializing preferences"));
}

}  // namespace
