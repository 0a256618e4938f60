// The daily check-in against the stand-in server: what counts as done,
// and what the flag shows after each kind of answer.
#include <gtest/gtest.h>

#include "app/features/auth/state/auth.h"
#include "app/features/profile/providers/checkin_provider.h"
#include "proxy_core/core/preferences/shared_preferences_provider.h"
#include "runtime/error_text.h"
#include "runtime/provider/provider_container.h"
#include "stand_in_session.h"
#include "support/event_loop.h"

using profile_test::StandInSession;

namespace {

class CheckinTest : public StandInSession<> {
 protected:
  void SetUp() override {
    StandInSession::SetUp();
    // A skip or fatal failure in the base SetUp only returns from that function, so this one has
    // to stop by itself before it uses a session that may not be there.
    if (IsSkipped() || HasFatalFailure()) return;
    connect(prefs);
    c = std::make_unique<rt::ProviderContainer>(
        std::vector<rt::Override>{proxy_core::sharedPreferencesProvider.overrideWithValue(prefs)});
    hold = c->hold(app::checkinStatusProvider);
    auth = c->notifier(app::authProvider);
    testing_support::await(auth->guestLogin());
    ASSERT_TRUE(c->read(app::authProvider).isLoggedIn);
    testing_support::drainEvents();
  }
  // Releases things in reverse: the subscription and the notifier go before the container they
  // came from, and the session underneath goes last.
  void TearDown() override {
    hold.cancel();
    auth.reset();
    c.reset();
    StandInSession::TearDown();
  }

  // Empty while the provider has no data, so a comparison with false fails for a state that is
  // still loading or has failed.
  std::optional<bool> done() {
    const auto s = c->read(app::checkinStatusProvider);
    return s.hasData() ? std::optional<bool>(*s.valueOrNull()) : std::nullopt;
  }
  // The failure text of one check-in, empty on success.
  QString checkin() {
    try {
      testing_support::await(c->notifier(app::checkinStatusProvider)->checkin());
    } catch (const rt::Error& e) {
      return e.message();
    }
    return {};
  }
  // Changes only the client's copy of the user. The server's own record stays as it was, which
  // lets a test make the two disagree.
  void setBonus(std::optional<qint64> bonus) {
    auto user = *c->read(app::authProvider).user;
    user.todayCheckinBonus = bonus;
    auth->setState(c->read(app::authProvider).copyWith({.user = user}));
    testing_support::drainEvents();
  }

  std::shared_ptr<proxy_core::SharedPreferences> prefs = proxy_core::SharedPreferences::inMemory();
  std::unique_ptr<rt::ProviderContainer> c;
  rt::Subscription hold;
  std::shared_ptr<app::Auth> auth;
};

TEST_F(CheckinTest, FlagFollowsTodaysBonusOfTheHeldUser) {
  struct Case {
    std::optional<qint64> bonus;
    bool done;
  } cases[] = {{std::nullopt, false}, {0, true}, {5, false}, {60, false}};
  // Only a bonus of exactly 0 means done. No value and any positive value in the table mean the
  // check-in is still open; -1 in the failure text stands for no value.
  for (const auto& k : cases) {
    setBonus(k.bonus);
    EXPECT_EQ(done(), k.done) << k.bonus.value_or(-1);
  }
}

TEST_F(CheckinTest, SuccessIsDoneAndTheRefreshedUserSaysSo) {
  EXPECT_EQ(done(), false);
  EXPECT_EQ(checkin(), QString());
  EXPECT_EQ(done(), true);
  EXPECT_EQ(c->read(app::authProvider).user->todayCheckinBonus, 0) << "the user was fetched again";
  const auto paths = StandInSession::paths();
  // Guards the subtraction in the next check, which looks at the last two requests only because
  // logging in has already made some.
  ASSERT_GE(paths.size(), 2);
  EXPECT_EQ(paths.mid(paths.size() - 2), (QStringList{"/api/checkin_bonus", "/api/get_userinfo"}));

  // Today's is done: the server says so in its own words.
  setBonus(60);
  // The local bonus of 60 reopens the flag, but the server has already recorded today's check-in
  // and refuses a second one.
  EXPECT_EQ(checkin(), QStringLiteral("今日已签到，明天再来吧"));
  EXPECT_EQ(done(), false) << "a failure leaves the flag as it was";
}

TEST_F(CheckinTest, AnswersThatCountAndThoseThatFail) {
  struct Case {
    int code;
    const char* msg;
    const char* failure;  // "" for success
  } cases[] = {
      {1, "", "签到失败"}, {500, "Success", "Success"},     {500, "success", ""},
      {200, "", ""},       {1, "签到太频繁", "签到太频繁"},
  };
  for (const auto& k : cases) {
    // Read anew for each case, because a success leaves the flag set. The last row therefore
    // starts from true and must stay true after its failure.
    const auto before = done();
    StandInSession::force(QStringLiteral("/api/checkin_bonus"), k.code, QString::fromUtf8(k.msg));
    // The refresh after a success reports the server's real state (not yet
    // checked in): hold it back so the flag shows what the answer decided.
    if (!*k.failure) StandInSession::force(QStringLiteral("/api/get_userinfo"), 500, QStringLiteral("boom"));
    // The match on the text is exact: code 500 with "success" counts as done, while "Success" is a
    // failure shown as such. Code 1 with an empty text falls back to 签到失败.
    EXPECT_EQ(checkin(), QString::fromUtf8(k.failure)) << k.code << " " << k.msg;
    EXPECT_EQ(done(), *k.failure ? before : true) << k.code << " " << k.msg << ": a failure keeps the flag";
  }
}

TEST_F(CheckinTest, DoneStaysWhenTheRefreshAfterwardsFails) {
  StandInSession::force(QStringLiteral("/api/get_userinfo"), 500, QStringLiteral("服务器繁忙"));
  EXPECT_EQ(checkin(), QString());
  // A bonus of 60 on its own would mean not done, so the flag checked next must come from the
  // check-in answer and not from the held user.
  EXPECT_EQ(c->read(app::authProvider).user->todayCheckinBonus, 60) << "the held user is the old one";
  EXPECT_EQ(done(), true);
}

}  // namespace
