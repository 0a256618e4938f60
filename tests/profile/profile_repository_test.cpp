/*
 * Runs the profile repository against a database, a folder of config files, a fake engine and a
 * local HTTP server. Each add or refresh passes through download (for links), the engine's parse
 * check, header parsing, and the writing of file and row; the tests break that path at different
 * points and then compare rows and files with what was there before. Repository calls return a
 * callable, so the second pair of parentheses starts the work and await waits for its result. The
 * engine's canned answers and call log come from the fake_ functions, which a test sets before the
 * operation it wants to influence.
 */
#include <gtest/gtest.h>

#include "profile/profile_fixture.h"
#include "proxy_core/features/profile/data/profile_dao.h"
#include "proxy_core/features/profile/data/profile_repository_impl.h"
#include "proxy_core/features/profile/model/profile_entry_mapper.h"
#include "support/local_http_server.h"

using namespace proxy_core;
using testing_support::await;
using testing_support::CannedReply;
using testing_support::LocalHttpServer;

namespace {
// Kept as raw bytes because the tests compare files with it byte for byte.
const QByteArray kConfig = R"({"outbounds":[{"type":"direct","tag":"direct"}]})";
}

class ProfileRepositoryTest : public testing_support::ProfileFixture {
 protected:
  void SetUp() override {
    ProfileFixture::SetUp();
    // init creates the configs folder that later adds write to. A fatal failure here makes gtest
    // skip the test body, so no test runs on a half-built repository.
    ASSERT_TRUE(await(repository.init()()).has_value());
  }

  // Reads the table directly instead of asking the repository, so a wrong write cannot be hidden
  // by the repository's own reading code. Rows come in the order of their last update.
  std::vector<ProfileEntry> rows() {
    std::vector<ProfileEntry> out;
    // The column list and fromRow belong together: fromRow gets its rows from exactly the columns
    // that selectColumns names.
    for (const auto& r : db->select(
             QStringLiteral("SELECT %1 FROM profile_entries ORDER BY last_update;").arg(ProfileEntry::selectColumns())))
      out.push_back(ProfileEntry::fromRow(r));
    return out;
  }
  std::optional<ProfileEntry> rowById(const QString& id) {
    for (auto& r : rows())
      if (r.id == id) return r;
    return std::nullopt;
  }

  // Must stay above repository: members are initialised in order of declaration, and repository
  // takes this pointer. Both initialisers run before SetUp, so what they use from the base fixture
  // has to be usable once its constructor is done.
  std::shared_ptr<ProfileDao> dao = std::make_shared<ProfileDao>(db);
  ProfileRepositoryImpl repository{dao, paths, engine, http};
};

TEST_F(ProfileRepositoryTest, InitCreatesAnOwnerOnlyConfigsFolder) {
  QFileInfo info(paths.directory());
  ASSERT_TRUE(info.isDir());
  // The mask keeps three permission bits, and comparing with an empty set fails if even one of
  // them is granted.
  EXPECT_EQ(info.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::ExeOther),
            QFileDevice::Permissions());
}

TEST_F(ProfileRepositoryTest, ContentVerifiedByTheEngineIsStored) {
  ASSERT_TRUE(await(repository.addByContent(QString::fromUtf8(kConfig), QStringLiteral("App"), true)()).has_value());
  const auto stored = rows();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].type, ProfileType::local);
  EXPECT_EQ(stored[0].name, QStringLiteral("App"));
  EXPECT_TRUE(stored[0].active);
  const QString file = paths.file(stored[0].id);
  EXPECT_EQ(read(file), kConfig);
  EXPECT_EQ(QFile::permissions(file) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
  // The log starts with the parse call, so the engine was asked to check the text before doing
  // anything else.
  EXPECT_TRUE(QString::fromUtf8(fake_calls()).startsWith(QStringLiteral("parse(")));
  EXPECT_TRUE(leftovers().isEmpty());

  // The same text again: a second profile, the only active one.
  ASSERT_TRUE(await(repository.addByContent(QString::fromUtf8(kConfig), QStringLiteral("App"), true)()).has_value());
  const auto both = rows();
  ASSERT_EQ(both.size(), 2u);
  EXPECT_NE(both[0].id, both[1].id);
  // Counting the active rows holds whichever row comes first, which matters because two quick adds
  // may carry the same update time.
  EXPECT_EQ(std::count_if(both.begin(), both.end(), [](auto& r) { return r.active; }), 1);
  EXPECT_EQ(configFiles().size(), 2);
}

TEST_F(ProfileRepositoryTest, RefusedContentStoresNothing) {
  // A non-empty text set for parse is the engine's refusal, and the test expects that very text
  // inside the failure.
  fake_set_result("parse", "decode config: unexpected token");
  const auto result = await(repository.addByContent(QStringLiteral("{"), QStringLiteral("App"), true)());
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error(), ProfileFailure::invalidConfig(QStringLiteral("decode config: unexpected token")));
  EXPECT_TRUE(rows().empty());
  EXPECT_TRUE(configFiles().isEmpty());
}

// Headers come from two places and are merged key by key. The title is in both, the subscription
// figures only in the response, and the interval only in the comments.
TEST_F(ProfileRepositoryTest, AddsByLinkWithHeadersFromTheAnswerAndFromComments) {
  LocalHttpServer server([](const auto&) {
    return CannedReply{
        200,
        {{"profile-title", "From Header"}, {"subscription-userinfo", "upload=1; download=2; total=30; expire=0"}},
        "#profile-title: From Comment\n#profile-update-interval: 24\n" + kConfig};
  });
  const QString url = server.url(QStringLiteral("/sub/clash.yaml?token=t"));
  ASSERT_TRUE(await(repository.addByUrl(url, false, nullptr)()).has_value());
  const auto stored = rows();
  ASSERT_EQ(stored.size(), 1u);
  // The entity stays in a named variable because the pointer taken from it next is used until the
  // end of the test.
  const auto profile = ProfileEntryMapper::toEntity(stored[0]);
  const auto* remote = profile.remote();
  ASSERT_TRUE(remote);
  EXPECT_EQ(remote->name, QStringLiteral("From Header"));  // the response wins over the comment
  EXPECT_EQ(remote->url, url);
  EXPECT_FALSE(remote->active);
  ASSERT_TRUE(remote->options);
  EXPECT_EQ(remote->options->updateInterval, std::chrono::hours(24));
  ASSERT_TRUE(remote->subInfo);
  EXPECT_EQ(remote->subInfo->total, 30);
  // The header said expire=0, which stands for no expiry and is stored as the noExpirySeconds
  // constant.
  EXPECT_EQ(remote->subInfo->expire.toSecsSinceEpoch(), SubscriptionInfo::noExpirySeconds);
  // Only the end is compared, since the downloaded body has its comment lines ahead of the config.
  EXPECT_TRUE(read(paths.file(remote->id)).endsWith(kConfig));
  EXPECT_TRUE(leftovers().isEmpty());
}

// Adding a known address updates its row in place. Name, interval, id and address survive, while
// the content, the active flag and the subscription figures follow the second add.
TEST_F(ProfileRepositoryTest, AddingAnAddressThatIsStoredRefreshesIt) {
  // The handler captures this flag by reference, so flipping it between the two adds changes what
  // the server answers.
  bool second = false;
  LocalHttpServer server([&](const auto&) {
    if (!second)
      return CannedReply{200,
                         {{"subscription-userinfo", "upload=1; download=2; total=3; expire=4"},
                          {"profile-update-interval", "6"},
                          {"profile-title", "Original"}},
                         kConfig};
    return CannedReply{200, {{"profile-title", "Renamed"}}, "{\"v\":2}"};
  });
  const QString url = server.url(QStringLiteral("/sub?token=abc"));
  ASSERT_TRUE(await(repository.addByUrl(url, false, nullptr)()).has_value());
  const auto first = rows().at(0);
  ASSERT_TRUE(first.upload);

  second = true;
  // A part of the stored address finds it.
  ASSERT_TRUE(await(repository.addByUrl(url.left(url.size() - 4), true, nullptr)()).has_value());
  const auto all = rows();
  ASSERT_EQ(all.size(), 1u);
  const auto& refreshed = all[0];
  EXPECT_EQ(refreshed.id, first.id);
  // The second answer announces "Renamed", but the name already stored is kept. In the same way
  // the interval of 6 hours stays, although the new answer has none.
  EXPECT_EQ(refreshed.name, QStringLiteral("Original"));
  EXPECT_EQ(refreshed.updateInterval, std::chrono::hours(6));
  EXPECT_EQ(refreshed.url, first.url);
  EXPECT_TRUE(refreshed.active);   // the flag of the second add
  EXPECT_FALSE(refreshed.upload);  // the new answer announced no subscription
  EXPECT_FALSE(refreshed.expire);
  // Equality is allowed because both adds may fall within the same unit of stored time.
  EXPECT_GE(refreshed.lastUpdate, first.lastUpdate);
  EXPECT_EQ(read(paths.file(first.id)), QByteArray("{\"v\":2}"));
  EXPECT_TRUE(leftovers().isEmpty());
}

// Covers two points of failure in a refresh: the engine rejecting the new content, and a bad
// header found when the content itself is accepted.
TEST_F(ProfileRepositoryTest, FailedRefreshLeavesTheStoredProfileUntouched) {
  bool broken = false;
  LocalHttpServer server([&](const auto&) {
    return CannedReply{200,
                       {{"subscription-userinfo", broken ? "upload=1;" : "upload=1; download=2; total=3; expire=4"}},
                       broken ? QByteArray("{\"new\":true}") : kConfig};
  });
  const QString url = server.url(QStringLiteral("/sub"));
  ASSERT_TRUE(await(repository.addByUrl(url, true, nullptr)()).has_value());
  const auto before = rows().at(0);

  struct Case {
    const char* label;
    bool brokenHeader;
    const char* engineResult;
    // Tells the two kinds of failure apart: true for content the engine refused, false for any
    // other cause.
    bool invalidConfig;
  };
  const Case cases[] = {
      {"engine refuses", false, "invalid outbound", true},
      {"header cannot be read", true, nullptr, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Clears the engine result of the previous case. Otherwise the refusal from the first row
    // would also decide the second, which is meant to fail on its header alone.
    fake_reset();
    if (c.engineResult) fake_set_result("parse", c.engineResult);
    broken = c.brokenHeader;
    // The entity is a temporary that lives until the end of this statement. As await finishes
    // within the same statement, the object behind remote() outlasts the refresh.
    const auto result = await(repository.updateSubscription(*ProfileEntryMapper::toEntity(before).remote(), nullptr)());
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().isInvalidConfig(), c.invalidConfig);
    // The whole row is compared, so even a changed update time would count as a modification.
    EXPECT_EQ(rows().at(0), before);
    EXPECT_EQ(read(paths.file(before.id)), kConfig);
    EXPECT_TRUE(leftovers().isEmpty());
  }
}

TEST_F(ProfileRepositoryTest, FailuresAfterTheEngineCheckLeaveNoNewFile) {
  // "soon" is not a whole number of hours, so header parsing throws although the engine has
  // accepted the config. The checked file must then be removed again.
  LocalHttpServer server([](const auto&) { return CannedReply{200, {{"profile-update-interval", "soon"}}, kConfig}; });
  const auto result = await(repository.addByUrl(server.url(QStringLiteral("/sub")), true, nullptr)());
  ASSERT_FALSE(result.has_value());
  EXPECT_TRUE(result.error().isUnexpected());
  EXPECT_TRUE(rows().empty());
  EXPECT_TRUE(configFiles().isEmpty());
}

// Starts with an active local profile and an inactive remote one, then makes the last step of each
// way of adding fail.
TEST_F(ProfileRepositoryTest, FailedFinalMoveChangesNothingAndKeepsTheActiveProfile) {
  LocalHttpServer server([](const auto&) { return CannedReply{200, {}, kConfig}; });
  const QString storedUrl = server.url(QStringLiteral("/stored"));
  ASSERT_TRUE(await(repository.addByContent(QString::fromUtf8(kConfig), QStringLiteral("Active"), true)()).has_value());
  ASSERT_TRUE(await(repository.addByUrl(storedUrl, false, nullptr)()).has_value());
  const auto before = rows();
  const auto filesBefore = configFiles();

  struct Case {
    const char* label;
    // Calling add builds the operation without starting it, hence the two pairs of parentheses
    // inside await below.
    std::function<ProfileRepository::Result<void>()> add;
  };
  const Case cases[] = {
      {"new content", [&] { return repository.addByContent(QString::fromUtf8(kConfig), QStringLiteral("New"), true); }},
      {"new link", [&] { return repository.addByUrl(server.url(QStringLiteral("/new")), true, nullptr); }},
      {"stored link", [&] { return repository.addByUrl(storedUrl, true, nullptr); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    fake_reset();
    fake_set_result("parse", "");  // accepted, but the checked file never appears
    const auto result = await(c.add()());
    ASSERT_FALSE(result.has_value());
    EXPECT_TRUE(result.error().isUnexpected());
    // Every case asks for the new profile to be active. Equal rows therefore also show that the
    // previous active profile did not lose its flag along the way.
    EXPECT_EQ(rows(), before);
    EXPECT_EQ(configFiles(), filesBefore);
  }
}

TEST_F(ProfileRepositoryTest, DownloadFailuresAreUnexpected) {
  LocalHttpServer server([](const auto&) { return CannedReply{404, {}, "no"}; });
  const auto result = await(repository.addByUrl(server.url(QStringLiteral("/missing")), true, nullptr)());
  ASSERT_FALSE(result.has_value());
  EXPECT_TRUE(result.error().isUnexpected());
  EXPECT_TRUE(configFiles().isEmpty());
  // An error status stops the operation before the engine is involved.
  EXPECT_EQ(fake_call_count(), 0u);
}

TEST_F(ProfileRepositoryTest, DeleteRemovesRowAndFileAndReportsAMissingFile) {
  ASSERT_TRUE(await(repository.addByContent(QString::fromUtf8(kConfig), QStringLiteral("App"), true)()).has_value());
  const QString id = rows().at(0).id;
  ASSERT_TRUE(await(repository.deleteById(id)()).has_value());
  EXPECT_TRUE(rows().empty());
  EXPECT_FALSE(QFile::exists(paths.file(id)));

  ASSERT_TRUE(await(repository.addByContent(QString::fromUtf8(kConfig), QStringLiteral("App"), true)()).has_value());
  const QString other = rows().at(0).id;
  // Taking the file away behind the repository's back produces the second situation: the row is
  // still deleted, but the caller gets a failure because the file was not there.
  QFile::remove(paths.file(other));
  const auto result = await(repository.deleteById(other)());
  ASSERT_FALSE(result.has_value());
  EXPECT_TRUE(result.error().isUnexpected());
  EXPECT_TRUE(rows().empty());
}

TEST_F(ProfileRepositoryTest, WatchesTheActiveProfile) {
  std::vector<ProfileRepository::ActiveProfile> seen;
  auto sub = repository.watchActiveProfile().listen([&](const auto& v) { seen.push_back(v); });
  // The current value arrives during listen itself, with no event processing in between. It is a
  // successful "no active profile", not an error.
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], ProfileRepository::ActiveProfile(std::nullopt));
  ASSERT_TRUE(await(repository.addByContent(QString::fromUtf8(kConfig), QStringLiteral("App"), true)()).has_value());
  ASSERT_TRUE(testing_support::processUntil([&] { return seen.size() == 2; }));
  // Two layers are checked: the outer one says the read succeeded, the inner one that an active
  // profile exists.
  ASSERT_TRUE(seen[1].has_value() && seen[1]->has_value());
  EXPECT_EQ((*seen[1])->name(), QStringLiteral("App"));

  // A malformed row becomes a failure in the stream, which goes on.
  db->execute(AppDatabase::profileEntries, QStringLiteral("UPDATE profile_entries SET type = 'remote', url = NULL;"));
  ASSERT_TRUE(testing_support::processUntil([&] { return seen.size() == 3; }));
  EXPECT_FALSE(seen[2].has_value());
  EXPECT_TRUE(seen[2].error().isUnexpected());
}
