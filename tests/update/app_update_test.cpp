/*
 * Checks how an update answer is parsed, and how the update provider asks for one and keeps it.
 * The parsing tests use fromJson alone; the others set a known application version, let the
 * fixture server answer and run checkNow() through a container. A check returns its answer and
 * stores it in the provider's state; a failed one returns none and leaves the stored answer.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "app/features/update/app_update.h"
#include "runtime/provider/provider_container.h"
#include "support/app_api_fixture.h"

using app::AppUpdateInfo;
using nlohmann::json;
using testing_support::FixtureReply;

TEST(AppUpdateInfoTest, FlagsHoldOnlyForTrueOrOne) {
  // The rule is strict for both flags: 2, "1" and "true" count as false, although a looser
  // conversion would accept them.
  struct Case {
    json value;
    bool expected;
  } cases[] = {{true, true},    {1, true},    {false, false}, {0, false},
               {"true", false}, {"1", false}, {2, false},     {nullptr, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(AppUpdateInfo::fromJson(json{{"has_update", c.value}}).hasUpdate, c.expected) << c.value.dump();
    EXPECT_EQ(AppUpdateInfo::fromJson(json{{"force_update", c.value}}).forceUpdate, c.expected) << c.value.dump();
  }
  const auto none = AppUpdateInfo::fromJson(json::object());
  EXPECT_FALSE(none.hasUpdate);
  EXPECT_FALSE(none.forceUpdate);
  EXPECT_EQ(none.latestVersion, QString());
  EXPECT_EQ(none.downloadUrl, QString());
  // Missing texts are empty, but a missing changelog is nullopt, so it can be told from an empty
  // one.
  EXPECT_FALSE(none.changelog.has_value());
}

TEST(AppUpdateInfoTest, TextsAndChangelog) {
  const auto info = AppUpdateInfo::fromJson(
      json{{"latest_version", 2}, {"download_url", "https://example.com/d"}, {"changelog", "修复问题"}});
  EXPECT_EQ(info.latestVersion, QStringLiteral("2"));
  EXPECT_EQ(info.downloadUrl, QStringLiteral("https://example.com/d"));
  EXPECT_EQ(info.changelog, QStringLiteral("修复问题"));
  EXPECT_FALSE(AppUpdateInfo::fromJson(json{{"changelog", nullptr}}).changelog.has_value());
}

class AppUpdateCheck : public testing_support::AppApiFixture {
 protected:
  // The application version belongs to the whole process, so the old one is saved here and put
  // back in TearDown; otherwise later tests would run as 1.2.3+45.
  void SetUp() override {
    AppApiFixture::SetUp();
    version_ = QCoreApplication::applicationVersion();
    QCoreApplication::setApplicationVersion(QStringLiteral("1.2.3+45"));
  }
  void TearDown() override {
    QCoreApplication::setApplicationVersion(version_);
    AppApiFixture::TearDown();
  }
  std::optional<AppUpdateInfo> check() {
    auto updater = container.notifier(app::appUpdateProvider);
    return testing_support::await(updater->checkNow());
  }
  QString version_;
  rt::ProviderContainer container;
};

TEST_F(AppUpdateCheck, SendsTheShortVersionAndKeepsTheAnswer) {
  // Held for the whole test, so the state read after check() is the one that check wrote.
  auto keep = container.hold(app::appUpdateProvider);
  testing_support::processUntil([&] { return !container.read(app::appUpdateProvider).isLoading(); });
  // The value is itself optional: valueOrNull() says whether the state has loaded, and
  // dereferencing it gives the answer, which is nullopt so far.
  EXPECT_EQ(*container.read(app::appUpdateProvider).valueOrNull(), std::nullopt) << "none before a check";

  // The data is a string with the object's text inside, so it has to be parsed twice. The flags
  // use both accepted forms, 1 and true.
  answerData(
      R"("{\"has_update\":1,\"force_update\":true,\"latest_version\":\"1.3.0\",\"download_url\":\"https://example.com/d\"}")");
  const auto info = check();
  ASSERT_TRUE(info.has_value());
  EXPECT_TRUE(info->hasUpdate);
  EXPECT_TRUE(info->forceUpdate);
  EXPECT_EQ(info->latestVersion, QStringLiteral("1.3.0"));
  EXPECT_EQ(*container.read(app::appUpdateProvider).valueOrNull(), info);

  const auto& req = server.requests().last();
  EXPECT_EQ(req.method, "POST");
  EXPECT_EQ(req.path, QStringLiteral("/api/update_version"));
  // The build number after the plus is dropped: 1.2.3+45 is sent as 1.2.3. Comparing the whole
  // object also shows that no other field goes along.
  EXPECT_EQ(json::parse(req.body.toStdString()), json({{"version", "1.2.3"}}));
}

TEST_F(AppUpdateCheck, FailuresYieldNoneAndLeaveTheStateAlone) {
  auto keep = container.hold(app::appUpdateProvider);
  answerData(R"({"has_update":1,"latest_version":"1.3.0"})");
  const auto first = check();
  ASSERT_TRUE(first.has_value());

  // Three kinds of failure follow: an error code under status 200, a connection closed without an
  // answer, and a list in place of the object. Each must come back as nullopt, not as an
  // exception.
  server.setReply(FixtureReply::json(200, R"({"code":40002,"msg":"版本号无效"})"));
  EXPECT_FALSE(check().has_value());
  server.setReply(FixtureReply{.closeWithoutAnswer = true});
  EXPECT_FALSE(check().has_value());
  answerData("[1,2]");
  EXPECT_FALSE(check().has_value());
  // Had a failed check stored its empty result, this would read nullopt instead of the answer with
  // 1.3.0.
  EXPECT_EQ(*container.read(app::appUpdateProvider).valueOrNull(), first);
}
