/*
 * Checks how stored preferences are brought up to the current version. The runner reads
 * preferences_version, runs the steps from that index on and saves the new version after each one,
 * so an interrupted run resumes at the step that failed. The version 1 step renames keys,
 * translates old values and drops obsolete or wrongly typed ones. Most tests fill an in-memory
 * store, run the migration and compare the whole content, so a leftover key fails as well as a
 * missing one. A recording step stands in where only the order of steps matters.
 */
#include <gtest/gtest.h>

#include "support/failing_preferences.h"

#include "proxy_core/core/preferences/migration/preferences_migration.h"
#include "proxy_core/core/preferences/migration/preferences_version1_migration.h"
#include "proxy_core/core/preferences/shared_preferences_provider.h"
#include "proxy_core/core/secure_storage/credential_store_provider.h"
#include "proxy_core/features/config_option/config_options.h"
#include "support/event_loop.h"
#include "support/log_capture.h"

using namespace proxy_core;
using testing_support::await;

namespace {

using Values = std::map<QString, QVariant>;

// Copies the store into a map, whose comparison covers keys, kinds and values together.
Values contents(const SharedPreferences& store) {
  Values out;
  for (const auto& key : store.keys()) out.emplace(key, store.get(key));
  return out;
}

// Keeps only the runner's own lines; the step logs under another name, and its lines are checked
// separately.
QStringList migrationLines(const testing_support::LogCapture& log) {
  QStringList out;
  for (const auto& r : log.records())
    if (r.loggerName == "PreferencesMigration") out << r.message;
  return out;
}

// The temporary migration object lives until the end of the full expression, so it is still there
// while await runs its task.
void migrate(const std::shared_ptr<SharedPreferences>& store) { await(PreferencesMigration(store).migrate()); }

TEST(PreferencesMigrationTest, EmptyStoreEndsAtVersion1) {
  auto store = SharedPreferences::inMemory();
  testing_support::LogCapture log;
  migrate(store);
  // Even with nothing to rewrite, the version is recorded, so later starts skip the step.
  EXPECT_EQ(contents(*store), (Values{{"preferences_version", QVariant(qint64(1))}}));
  const auto lines = migrationLines(log);
  ASSERT_EQ(lines.size(), 3) << lines.join("\n").toStdString();
  EXPECT_EQ(lines[0], "migrating from v[0] to v[1]");
  EXPECT_EQ(lines[1], "step [0](v1)");
  // The duration varies from run to run, so only the text around it is compared.
  EXPECT_TRUE(lines[2].startsWith("migration took [") && lines[2].endsWith("]ms"));
}

struct Case {
  const char* name;
  Values before;
  Values after;  // without "preferences_version"
};

TEST(PreferencesMigrationTest, Version1RewritesTable) {
  // Renamed keys must vanish under their old name, which the full comparison shows. The strategy
  // "auto" becomes a stored empty text and not a missing key, while an unknown service mode or
  // ipv6 mode is replaced by a fixed one: "sometimes" turns into "ipv4_only".
  const std::vector<Case> cases{
      {"old forms",
       {{"service-mode", "tun"},
        {"ipv6-mode", "enable"},
        {"remote-domain-dns-strategy", "auto"},
        {"localDns-port", QVariant(qint64(6450))}},
       {{"service-mode", "vpn"},
        {"ipv6-mode", "prefer_ipv4"},
        {"remote-dns-domain-strategy", ""},
        {"local-dns-port", QVariant(qint64(6450))}}},
      {"current forms stay",
       {{"ipv6-mode", "prefer_ipv6"}, {"service-mode", "proxy"}},
       {{"ipv6-mode", "prefer_ipv6"}, {"service-mode", "proxy"}}},
      {"unknown service mode", {{"service-mode", "vpn-service"}}, {{"service-mode", "system-proxy"}}},
      {"camel-case forms",
       {{"service-mode", "systemProxy"}, {"direct-domain-dns-strategy", "preferIpv6"}, {"ipv6-mode", "only"}},
       {{"service-mode", "system-proxy"}, {"direct-dns-domain-strategy", "prefer_ipv6"}, {"ipv6-mode", "ipv6_only"}}},
      {"unknown texts",
       {{"ipv6-mode", "sometimes"}, {"remote-domain-dns-strategy", "ipv4Only"}},
       {{"ipv6-mode", "ipv4_only"}, {"remote-dns-domain-strategy", "ipv4_only"}}},
      {"obsolete keys",
       {{"execute-config-as-is", true},
        {"enable-tun", false},
        {"set-system-proxy", true},
        {"cron_profiles_update", "x"},
        {"auth_token", "kept"}},
       {{"auth_token", "kept"}}},
      // A value of an unexpected kind no longer stops the app from starting:
      // it is dropped and the option reads its default.
      {"wrong kinds", {{"service-mode", true}, {"localDns-port", "6450"}, {"ipv6-mode", QVariant(qint64(1))}}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto store = SharedPreferences::inMemory(c.before);
    migrate(store);
    Values expected = c.after;
    // The version is the same for each row, so it is added here instead of being repeated in the
    // table.
    expected.emplace("preferences_version", QVariant(qint64(1)));
    EXPECT_EQ(contents(*store), expected);
  }
}

TEST(PreferencesMigrationTest, StepLogLines) {
  auto store = SharedPreferences::inMemory(
      {{"service-mode", "tun"}, {"remote-domain-dns-strategy", "auto"}, {"localDns-port", QVariant(qint64(6450))}});
  testing_support::LogCapture log;
  migrate(store);
  QStringList lines;
  for (const auto& r : log.records())
    if (r.loggerName == "PreferencesVersion1Migration") lines << r.message;
  // The order of the lines is the order of the rewrites. There is no line for ipv6-mode, which is
  // absent, and the "[]" at the end of the second line is the empty text that "auto" maps to.
  EXPECT_EQ(lines, (QStringList{"changing service-mode from [tun] to [vpn]",
                                "changing [remote-domain-dns-strategy] = [auto] to [remote-dns-domain-strategy] = []",
                                "changing [localDns-port] to [local-dns-port]"}));
}

TEST(PreferencesMigrationTest, StoreAtTheCurrentVersionIsLeftAlone) {
  // Holds old forms next to the current version: the recorded version alone decides whether the
  // step runs, not the look of the values.
  const Values before{{"preferences_version", QVariant(qint64(1))}, {"service-mode", "tun"}, {"localDns-port", 1}};
  auto store = SharedPreferences::inMemory(before);
  testing_support::LogCapture log;
  migrate(store);
  // The expected side passes through a store too, so whatever loading does to the values affects
  // both sides alike.
  EXPECT_EQ(contents(*store), contents(*SharedPreferences::inMemory(before)));
  EXPECT_EQ(migrationLines(log), QStringList{"already using the latest version (v1)"});
}

TEST(PreferencesMigrationTest, NewerVersionRunsNoStep) {
  // Version 3 lies beyond the one known step. Nothing is rewritten and the number is not lowered
  // to 1.
  const Values before{{"preferences_version", QVariant(qint64(3))}, {"service-mode", "tun"}};
  auto store = SharedPreferences::inMemory(before);
  testing_support::LogCapture log;
  migrate(store);
  EXPECT_EQ(contents(*store), contents(*SharedPreferences::inMemory(before)));
  EXPECT_EQ(migrationLines(log).size(), 2);
}

// After the mended wrong-kind case the option providers start with defaults.
TEST(PreferencesMigrationTest, WrongKindNowStartsCleanly) {
  auto store = SharedPreferences::inMemory({{"service-mode", true}});
  EXPECT_NO_THROW(migrate(store));
  // The providers read the migrated store itself, which shows that the options can be built from
  // what the migration leaves behind.
  rt::ProviderContainer container({sharedPreferencesProvider.overrideWithValue(store),
                                   credentialStoreProvider.overrideWithValue(makeInMemoryCredentialStore())});
  await(container.future(sharedPreferencesProvider));
  EXPECT_EQ(container.read(ConfigOptions::serviceMode), ServiceMode::systemProxy);
  // The default mode also reaches the assembled options, where it switches the system proxy on.
  EXPECT_TRUE(await(container.future(ConfigOptions::singboxConfigOptions)).setSystemProxy);
}

TEST(PreferencesMigrationTest, FailureBetweenNewAndOldKeyLosesNothingAndResumes) {
  auto store = SharedPreferences::inMemory({{"service-mode", "tun"},
                                            {"remote-domain-dns-strategy", "preferIpv4"},
                                            {"localDns-port", QVariant(qint64(6450))}});
  // Refused writes stand in for a crash at that point of the migration.
  auto failing =
      std::make_shared<testing_support::FailingPreferences>(QSet<QString>{"remote-dns-domain-strategy"}, store);
  // A refused write becomes an exception that ends the run, so the version is not recorded for a
  // step that is half done.
  EXPECT_THROW(await(PreferencesMigration(failing).migrate()), rt::Error);
  // Done so far stays done; the old key is still there; no version yet.
  EXPECT_EQ(store->getString("service-mode"), QString("vpn"));
  // The new key is written before the old one is removed, so a failure in between leaves the value
  // under its old name.
  EXPECT_EQ(store->getString("remote-domain-dns-strategy"), QString("preferIpv4"));
  EXPECT_FALSE(store->containsKey("preferences_version"));

  // Next start: the unfinished step runs again and completes.
  migrate(store);
  // The whole step runs a second time over partly migrated data. It has to accept its own output:
  // service-mode is already "vpn" and stays so.
  EXPECT_EQ(contents(*store), (Values{{"service-mode", "vpn"},
                                      {"remote-dns-domain-strategy", "prefer_ipv4"},
                                      {"local-dns-port", QVariant(qint64(6450))},
                                      {"preferences_version", QVariant(qint64(1))}}));
}

// A step that notes its id when it runs, or throws on demand, so a test can see which steps ran
// and in what order.
class RecordingStep : public PreferencesMigrationStep {
 public:
  RecordingStep(std::vector<int>* ran, int id, bool failing) : failing(failing), ran_(ran), id_(id) {}
  rt::Task<void> migrate() override {
    // The check comes before the id is noted, so a failed attempt leaves no trace in the list.
    if (failing) throw rt::Error("interrupted");
    ran_->push_back(id_);
    co_return;
  }
  // Public and changeable, because the test turns the failure off between two runs of the same
  // step object.
  bool failing;

 private:
  // Points to the test's own vector, which has to outlive the step.
  std::vector<int>* ran_;
  int id_;
};

TEST(PreferencesMigrationTest, InterruptedMigrationResumesAtTheUnfinishedStep) {
  auto store = SharedPreferences::inMemory();
  std::vector<int> ran;
  auto first = std::make_shared<RecordingStep>(&ran, 0, false);
  auto second = std::make_shared<RecordingStep>(&ran, 1, true);
  // The position in this list is the version a step starts from: the first leads from 0 to 1, the
  // second from 1 to 2.
  PreferencesMigration migration(store, {first, second});
  EXPECT_THROW(await(migration.migrate()), rt::Error);
  // The first step's version was saved before the second one failed, so its work is not repeated.
  EXPECT_EQ(store->getInt("preferences_version"), 1);

  second->failing = false;
  await(migration.migrate());
  // Each id appears once: the second run started at index 1 and skipped the finished step.
  EXPECT_EQ(ran, (std::vector<int>{0, 1}));
  EXPECT_EQ(store->getInt("preferences_version"), 2);
}

TEST(PreferencesMigrationTest, VersionOfAnotherKindStartsFromTheFirstStep) {
  // The text "1" is not an integer, so it does not count as version 1. The step runs as from
  // version 0, and the key is rewritten as an integer.
  auto store = SharedPreferences::inMemory({{"preferences_version", "1"}, {"service-mode", "tun"}});
  migrate(store);
  EXPECT_EQ(store->getInt("preferences_version"), 1);
  EXPECT_EQ(store->getString("service-mode"), QString("vpn"));
}

}  // namespace
