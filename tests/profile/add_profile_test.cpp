/*
 * Drives the profile adder through a provider container that, except in the last test, takes its
 * database, paths, engine and download client from the fixture. An input goes in through the
 * notifier; the outcome, the provider's state, the table rows and the files on disk are then
 * checked against each other. Downloads come from a local HTTP server that can hold back its
 * reply, so a test can act while an add is still running. Time moves only when a test advances the
 * fake clock, which decides when an unwatched adder is disposed.
 */
#include <gtest/gtest.h>

#include "profile/profile_fixture.h"
#include "proxy_core/core/database/app_database_provider.h"
#include "proxy_core/core/preferences/shared_preferences_provider.h"
#include "proxy_core/features/profile/data/http_client_provider.h"
#include "proxy_core/features/profile/data/profile_path_resolver.h"
#include "proxy_core/features/profile/data/profile_repository_provider.h"
#include "proxy_core/features/profile/notifier/active_profile.h"
#include "proxy_core/features/profile/notifier/add_profile.h"
#include "proxy_core/singbox/service/singbox_service_provider.h"
#include "support/local_http_server.h"
#include "support/task_outcome.h"

using namespace proxy_core;
using testing_support::await;
using testing_support::CannedReply;
using testing_support::LocalHttpServer;
using testing_support::processUntil;

namespace {
const QString kConfig = QStringLiteral(R"({"outbounds":[{"type":"direct","tag":"direct"}]})");
}

class AddProfileTest : public testing_support::ProfileFixture {
 protected:
  // Both futures are awaited before returning, so tests can read dependent providers synchronously
  // and find preferences and repository resolved. The database and paths belong to the fixture, so
  // a second container in the same test sees the rows of the first.
  void makeContainer(std::map<QString, QVariant> preferences = {}) {
    container = std::make_unique<rt::ProviderContainer>(
        std::vector<rt::Override>{
            sharedPreferencesProvider.overrideWithValue(SharedPreferences::inMemory(std::move(preferences))),
            appDatabaseProvider.overrideWithValue(db),
            profilePathResolverProvider.overrideWithValue(paths),
            singboxServiceProvider.overrideWithValue(engine),
            httpClientProvider.overrideWithValue(http),
        },
        &clock);
    await(container->future(sharedPreferencesProvider));
    await(container->future(profileRepositoryProvider));
  }
  void TearDown() override {
    // The container goes first, so events left over from its disposal are drained by the base
    // while the fake engine's path is still set.
    container.reset();
    ProfileFixture::TearDown();
  }

  // Waits for the add to finish. A test that must act in the middle of an add calls start on the
  // task itself.
  AddProfileOutcome add(const QString& input, const QString& name = QStringLiteral("App")) {
    return await(container->notifier(addProfileProvider)->add(input, name));
  }
  // Goes straight to the table instead of through a provider, so the checks see what was stored
  // even when a provider has not caught up.
  std::vector<ProfileEntry> rows() {
    std::vector<ProfileEntry> out;
    for (const auto& r :
         db->select(QStringLiteral("SELECT %1 FROM profile_entries;").arg(ProfileEntry::selectColumns())))
      out.push_back(ProfileEntry::fromRow(r));
    return out;
  }
  // Stops at the first active row, so it cannot reveal a second one; ActiveRule counts the flags
  // separately for that reason.
  std::optional<QString> activeName() {
    for (const auto& r : rows())
      if (r.active) return r.name;
    return std::nullopt;
  }

  std::unique_ptr<rt::ProviderContainer> container;
  rt::Subscription keep;  // a watcher, so the auto-disposed adder lives
};

TEST_F(AddProfileTest, ActiveRule) {
  struct Case {
    const char* label;
    bool existingActive;
    std::optional<bool> markNew;  // the stored preference, absent = default true
    const char* activeAfter;
  };
  // In the third case "old" enters an empty table and becomes active although the stored
  // preference is false. "new" then finds an active profile, the false applies, and "old" stays
  // active. In the first case "new" itself meets the empty table.
  const Case cases[] = {
      {"nothing active: new one is active even when the preference is off", false, false, "new"},
      {"default: new one becomes the only active", true, std::nullopt, "new"},
      {"preference off: the active one stays", true, false, "old"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // The fixture's database survives from case to case, so rows of the previous case would
    // otherwise count as existing profiles.
    db->execute(AppDatabase::profileEntries, QStringLiteral("DELETE FROM profile_entries;"));
    std::map<QString, QVariant> prefs;
    if (c.markNew) prefs[QStringLiteral("mark_new_profile_active")] = *c.markNew;
    makeContainer(prefs);
    if (c.existingActive) ASSERT_TRUE(add(kConfig, QStringLiteral("old")).added());
    // Let the active profile catch up with the table.
    ASSERT_TRUE(processUntil([&] {
      // Having data is not enough: it may be the value from before the insert. Whether a profile
      // is present must also match the case.
      auto v = container->read(activeProfileProvider);
      return v.hasData() && v.valueOrNull()->has_value() == c.existingActive;
    }));
    const auto outcome = add(kConfig, QStringLiteral("new"));
    ASSERT_TRUE(outcome.added()) << outcome.failureText.toStdString();
    EXPECT_EQ(activeName(), QString::fromLatin1(c.activeAfter));
    const auto all = rows();
    EXPECT_LE(std::count_if(all.begin(), all.end(), [](auto& r) { return r.active; }), 1);
    EXPECT_TRUE(container->read(addProfileProvider).hasData());
    // Dropped before the next case clears the table, so no provider of this case reacts to the
    // delete.
    container.reset();
  }
}

TEST_F(AddProfileTest, OneAddAtATime) {
  // The first add waits on a download that the server answers only later.
  LocalHttpServer server([](const auto&) { return CannedReply{200, {}, {}, true}; });
  makeContainer();
  keep = container->hold(addProfileProvider);
  auto adder = container->notifier(addProfileProvider);
  // The address travels as a query value inside the deep link, so it is percent-encoded to keep
  // its own separators from being read as part of the link.
  auto first = testing_support::start(
      adder->add(QStringLiteral("clash://install-config?url=") +
                     QString::fromLatin1(QUrl::toPercentEncoding(server.url(QStringLiteral("/s")))),
                 QStringLiteral("App")));
  // Once the server has seen the request, the first add is known to be waiting on the network and
  // not merely queued.
  ASSERT_TRUE(processUntil([&] { return server.requestCount() == 1; }));
  ASSERT_TRUE(container->read(addProfileProvider).isLoading());
  // The text is a valid config, so the refusal can only come from the running add. It must also
  // leave the loading state of the first add untouched.
  const auto second = await(adder->add(kConfig, QStringLiteral("second")));
  EXPECT_EQ(second.kind, AddProfileOutcome::Kind::busy);
  EXPECT_TRUE(container->read(addProfileProvider).isLoading());

  // The title header wins over the "App" passed to add, so the stored row is called "first".
  server.releaseHeld(CannedReply{200, {{"profile-title", "first"}}, kConfig.toUtf8()});
  ASSERT_TRUE(processUntil([&] { return first->done; }));
  EXPECT_TRUE(first->value->added()) << first->value->failureText.toStdString();
  ASSERT_EQ(rows().size(), 1u);
  EXPECT_EQ(rows()[0].name, QStringLiteral("first"));
  EXPECT_TRUE(container->read(addProfileProvider).hasData());
}

TEST_F(AddProfileTest, LinksAreDownloadedAndTextIsStoredDecoded) {
  LocalHttpServer server([](const auto&) {
    return CannedReply{200, {{"profile-title", "Downloaded"}}, kConfig.toUtf8()};
  });
  makeContainer();
  // Loopback addresses are no web links; the import deep link carries one.
  const auto link = add(QStringLiteral("sing-box://import-remote-profile?url=") +
                        QString::fromLatin1(QUrl::toPercentEncoding(server.url(QStringLiteral("/s")))) +
                        QStringLiteral("&name=Ignored"));
  ASSERT_TRUE(link.added()) << link.failureText.toStdString();
  ASSERT_EQ(rows().size(), 1u);
  EXPECT_EQ(rows()[0].type, ProfileType::remote);
  // Three names compete here: "App" from the argument, "Ignored" from the link and "Downloaded"
  // from the response header. The header wins.
  EXPECT_EQ(rows()[0].name, QStringLiteral("Downloaded"));

  // Plain text has no response header, so the name passed in is used. The Base64 form must be
  // decoded before it is stored, which the file comparison below confirms.
  const auto text = add(QString::fromLatin1(kConfig.toUtf8().toBase64()), QStringLiteral("App"));
  ASSERT_TRUE(text.added()) << text.failureText.toStdString();
  const auto all = rows();
  auto local = std::find_if(all.begin(), all.end(), [](auto& r) { return r.type == ProfileType::local; });
  ASSERT_NE(local, all.end());
  EXPECT_EQ(local->name, QStringLiteral("App"));
  // The config file is named after the row's id, so the row has to be found before its file can be
  // read.
  EXPECT_EQ(read(paths.file(local->id)), kConfig.toUtf8());
}

TEST_F(AddProfileTest, RefusedTextEndsInTheErrorStateAndTellsTheCaller) {
  makeContainer();
  keep = container->hold(addProfileProvider);
  // The refusal is scripted in the fake engine, so its message is known and can be followed into
  // the outcome, the text and the provider state.
  fake_set_result("parse", "bad config");
  const auto outcome = add(QStringLiteral("{}"));
  EXPECT_EQ(outcome.kind, AddProfileOutcome::Kind::failed);
  EXPECT_EQ(outcome.failure, ProfileFailure::invalidConfig(QStringLiteral("bad config")));
  EXPECT_EQ(outcome.failureText, QStringLiteral("ProfileFailure.invalidConfig(message: bad config)"));
  const auto state = container->read(addProfileProvider);
  ASSERT_TRUE(state.hasError());
  // The state holds an exception pointer, so rethrowing is the way to reach the typed failure. An
  // exception of another type would leave the test body and fail it.
  try {
    std::rethrow_exception(state.error());
  } catch (const ProfileFailureError& e) {
    EXPECT_TRUE(e.failure().isInvalidConfig());
  }
  // A refused config must leave neither a row nor a temporary or staged file.
  EXPECT_TRUE(rows().empty());
  EXPECT_TRUE(leftovers().isEmpty());
}

TEST_F(AddProfileTest, WarpContentReplacesTheEarlierWarpProfile) {
  makeContainer();
  ASSERT_TRUE(add(kConfig, AddProfile::warpProfileName).added());
  const QString oldId = rows().at(0).id;
  // The leading title line marks the text as WARP content although the name given is "App". The
  // new row still takes "App", so the replacement does not depend on both profiles having the same
  // name.
  const auto outcome = add(QStringLiteral("//profile-title: Plover WARP\n") + kConfig, QStringLiteral("App"));
  ASSERT_TRUE(outcome.added());
  // The older profile may be removed after the add has returned, and until then two rows can
  // exist.
  ASSERT_TRUE(processUntil([&] { return rows().size() == 1; }));
  EXPECT_NE(rows()[0].id, oldId);
  EXPECT_EQ(rows()[0].name, QStringLiteral("App"));
  EXPECT_FALSE(QFile::exists(paths.file(oldId)));
}

TEST_F(AddProfileTest, KeptSixtySecondsAfterItsLastWatcher) {
  makeContainer();
  keep = container->hold(addProfileProvider);
  keep.cancel();
  // At 59,000 ms the adder must still exist; the next 1,000 ms complete the 60,000. Draining after
  // each step lets a due timer do its work before the check.
  clock.advance(rt::Millis(59'000));
  testing_support::drainEvents();
  EXPECT_TRUE(container->exists(addProfileProvider));
  clock.advance(rt::Millis(1'000));
  testing_support::drainEvents();
  EXPECT_FALSE(container->exists(addProfileProvider));
}

TEST_F(AddProfileTest, DisposalCancelsARunningDownload) {
  LocalHttpServer held([](const auto&) { return CannedReply{200, {}, {}, true}; });
  makeContainer();
  keep = container->hold(addProfileProvider);
  auto running =
      testing_support::start(container->notifier(addProfileProvider)
                                 ->add(QStringLiteral("plover://install-config?url=") +
                                           QString::fromLatin1(QUrl::toPercentEncoding(held.url(QStringLiteral("/s")))),
                                       QStringLiteral("App")));
  ASSERT_TRUE(processUntil([&] { return held.requestCount() == 1; }));
  keep.cancel();
  clock.advance(AddProfile::disposeDelay);
  // The server never releases its reply, so the add can finish only because disposal cancelled it.
  // The caller still gets a failed outcome instead of waiting forever.
  ASSERT_TRUE(processUntil([&] { return running->done; }));
  EXPECT_FALSE(container->exists(addProfileProvider));
  EXPECT_EQ(running->value->kind, AddProfileOutcome::Kind::failed);
  // The closed connection shows that the transfer itself was dropped, not just its result ignored.
  EXPECT_TRUE(processUntil([&] { return held.closedByPeer() == 1; }));
  EXPECT_TRUE(rows().empty());
  EXPECT_TRUE(leftovers().isEmpty());
}

TEST_F(AddProfileTest, ActiveProfileIsAnErrorWithoutARepository) {
  // Built by hand because makeContainer awaits the repository, which fails here.
  container = std::make_unique<rt::ProviderContainer>(
      std::vector<rt::Override>{
          profileRepositoryProvider.overrideWith([](rt::Ref&) -> rt::Task<std::shared_ptr<ProfileRepository>> {
            throw ProfileFailureError(ProfileFailure::unexpected(QStringLiteral("no configs folder")));
            // Never reached, but it makes the lambda a coroutine, so the exception is raised
            // inside the task and not by the call that creates it.
            co_return std::shared_ptr<ProfileRepository>();
          })},
      &clock);
  auto sub = container->hold(activeProfileProvider);
  ASSERT_TRUE(processUntil([&] { return container->read(profileRepositoryProvider).hasError(); }));
  ASSERT_TRUE(processUntil([&] { return container->read(activeProfileProvider).hasError(); }));
}
