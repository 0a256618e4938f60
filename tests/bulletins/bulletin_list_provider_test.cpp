/*
 * Checks the list behind the home page's banner from the server's reply to the finished bulletins.
 * The first tests cover which entries and reply shapes are accepted. The last one signs users in
 * and out to show that a renewal reminder is put in front for the current user, while the server's
 * part is fetched once and used again.
 */
#include <gtest/gtest.h>

#include "app/features/auth/state/auth.h"
#include "app/features/home/bulletins/bulletin_list_provider.h"
#include "runtime/provider/provider_container.h"
#include "support/app_api_fixture.h"

using app::BulletinList;
using testing_support::FixtureReply;

namespace {
// The sign-in state without the store: the test signs users in and out.
class SignedInUsers : public app::Auth {
 public:
  // Starts signed out without reading a store. Each sign-in then replaces the whole state, which
  // makes the list build again for the new user.
  app::AuthState build() override { return {}; }
  void signIn(const QString& id, qint64 level, const QString& expiry) {
    app::User user;
    user.id = id;
    user.vipLevel = level;
    user.vipExpireAt = expiry;
    setState(app::AuthState{.isLoggedIn = true, .user = user});
  }
};
}  // namespace

class BulletinListTest : public testing_support::AppApiFixture {
 protected:
  // The home page's banner watches the list; a watch is what builds it again.
  BulletinList load(rt::ProviderContainer& c) {
    // The watch lasts until the awaited list has arrived and ends with this call.
    auto watch = c.hold(app::bulletinListProvider);
    return testing_support::await(c.future(app::bulletinListProvider));
  }
  static QStringList titles(const BulletinList& list) {
    QStringList out;
    for (const auto& b : list) out << b.title;
    return out;
  }
};

TEST_F(BulletinListTest, KeepsObjectsWithTextInServerOrder) {
  answerData(R"([{"title":"A","content":""},{"title":"","content":""},7,{"title":"","content":"C"},
                 {"title":"B","type":"renewal","publish_time":"2024-05-01 08:30:00"}])");
  rt::ProviderContainer c;
  const auto list = load(c);
  // An entry stays if it has a title or a content: "A" has only a title and the one with "C" only
  // a content, which gives the empty title in the middle. The entry with both empty and the bare 7
  // are dropped, so five become three.
  EXPECT_EQ(titles(list), (QStringList{"A", "", "B"}));
  EXPECT_EQ(list[1].content, QStringLiteral("C"));
  EXPECT_EQ(list[2].type, app::BulletinType::vipRenewal);
  EXPECT_EQ(server.requests().last().path, QStringLiteral("/api/bulletin_list"));
}

TEST_F(BulletinListTest, JsonTextOfAListIsDecodedAndAnythingElseGivesNone) {
  // The data may be a list or a text that holds one. Codes 0 and 200 both count as success, while
  // under code 500 even a good list is ignored. No case throws; a bad reply gives an empty list.
  struct Case {
    const char* name;
    QByteArray reply;
    int count;
  } cases[] = {
      {"JSON text of a list", R"({"code":0,"data":"[{\"title\":\"A\"}]"})", 1},
      {"text that is not JSON", R"({"code":0,"data":"[{oops"})", 0},
      {"object", R"({"code":0,"data":{"title":"A"}})", 0},
      {"server failure", R"({"code":500,"msg":"x","data":[{"title":"A"}]})", 0},
      {"code 200", R"({"code":200,"data":[{"title":"A"}]})", 1},
  };
  for (const auto& c : cases) {
    server.setReply(FixtureReply::json(200, c.reply));
    // A new container for each case, since one that has already loaded would give its earlier list
    // again.
    rt::ProviderContainer container;
    EXPECT_EQ(load(container).size(), c.count) << c.name;
  }
}

TEST_F(BulletinListTest, FetchedOnceAndTheReminderFollowsTheSignedInUser) {
  answerData(R"([{"title":"A","content":"a"}])");
  testing_support::FakeClock clock;
  const auto now = QDateTime(QDate(2026, 3, 10), QTime(12, 0), Qt::LocalTime);
  // Noon on 10 March is the fixed "now": the expiry on the 12th is 1 day and 20 hours away, the
  // one on the 14th 3 days and 20 hours, and both are near enough for a reminder.
  clock.setEpochMillis(now.toMSecsSinceEpoch());
  rt::ProviderContainer c({app::authProvider.overrideWith([] { return std::make_shared<SignedInUsers>(); })}, &clock);
  auto users = std::static_pointer_cast<SignedInUsers>(c.notifier(app::authProvider));

  // Held across the loads, whose own watches end with each call, so the list stays in use between
  // them.
  auto sub = c.hold(app::bulletinListProvider);
  EXPECT_EQ(titles(load(c)), QStringList{"A"}) << "nobody signed in";

  users->signIn("1", 100, QStringLiteral("2026-03-12 08:00:00"));
  auto list = load(c);
  ASSERT_EQ(titles(list), (QStringList{"VIP到期提醒", "A"}));
  EXPECT_EQ(list[0].content, QStringLiteral("您的VIP将于 2026-03-12 到期"));

  users->signIn("2", 100, QStringLiteral("2026-03-14 08:00:00"));
  list = load(c);
  ASSERT_EQ(list.size(), 2);
  EXPECT_EQ(list[0].content, QStringLiteral("您的VIP将于 2026-03-14 到期")) << "the second user's own date";

  // The same date as the second user, but level 0: without a VIP level there is no reminder,
  // however near the expiry.
  users->signIn("3", 0, QStringLiteral("2026-03-14 08:00:00"));
  EXPECT_EQ(titles(load(c)), QStringList{"A"});
  c.notifier(app::authProvider)->setState(app::AuthState{});
  EXPECT_EQ(titles(load(c)), QStringList{"A"}) << "signed out";
  // Five loads were made, one before any sign-in, three for the users and one after signing out,
  // yet only one request reached the server.
  EXPECT_EQ(server.requests().size(), 1) << "the server's list is fetched once";
}
