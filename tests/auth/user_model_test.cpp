/*
 * Checks how users and sign-in states turn into JSON and text and back, how wrong input is
 * refused, and how partial copies behave. The tests build on two helpers: one gives a user with
 * nothing left empty, the other turns a refusal into its message so that a table of bad inputs can
 * be compared line by line. The expected strings are exact, so a change of key order, null
 * handling or wording fails here.
 */
#include <gtest/gtest.h>

#include "app/features/auth/model/argument_error.h"
#include "app/features/auth/model/auth_state.h"
#include "app/features/auth/model/login_method.h"

using app::AuthState;
using app::AuthType;
using app::User;

namespace {

// No optional field is left empty, and some values are picked to catch losses: a check-in bonus of
// 0 must not come back as null, and 89 milliseconds need a leading zero when written.
User fullUser() {
  User u;
  u.id = QStringLiteral("42");
  u.account = QStringLiteral("a@b.cn");
  u.type = AuthType::email;
  u.nickname = QStringLiteral("小青");
  u.avatar = QStringLiteral("https://x/a.png");
  u.lastLogin = QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7, 89));
  u.tel = QStringLiteral("13800138000");
  u.email = QStringLiteral("a@b.cn");
  u.todayCheckinBonus = 0;
  u.vipLevel = 100;
  u.vipExpireAt = QStringLiteral("forever");
  return u;
}

// Gives the refusal's message, or "(parsed)" when the input was accepted, so a missing refusal
// shows up as a plain text mismatch. Only ArgumentError is caught: a syntax error from the JSON
// parser leaves the helper, so the cases passed in must be well-formed JSON.
QString parseError(const std::string& json) {
  try {
    User::fromJson(nlohmann::json::parse(json));
  } catch (const app::ArgumentError& e) {
    return e.message();
  }
  return QStringLiteral("(parsed)");
}

}  // namespace

TEST(UserJson, RoundTripsWithEveryFieldAndWithNone) {
  const User full = fullUser();
  EXPECT_EQ(User::fromJsonText(full.toJsonText()), full);

  User bare;
  bare.id = QStringLiteral("guest_1");
  bare.account = QStringLiteral("guest");
  const auto json = bare.toJson();
  // Comparing the dumped text fixes the order of the keys and shows that empty fields are written
  // as null, not left out. The type was never set, so "phone" is its default.
  EXPECT_EQ(json.dump(),
            R"({"id":"guest_1","account":"guest","type":"phone","nickname":null,"avatar":null,"lastLogin":null,)"
            R"("tel":null,"email":null,"today_checkin_bonus":null,"vip_level":null,"vip_expire_at":null})");
  EXPECT_EQ(User::fromJson(json), bare);
}

TEST(UserJson, WritesTheLastLogInAsLocalTimeWithMilliseconds) {
  // The 89 milliseconds come out as .089, and no zone or offset follows the time.
  EXPECT_EQ(fullUser().toJson()["lastLogin"], "2026-03-04T05:06:07.089");
}

TEST(UserJson, RefusesWhatDoesNotFit) {
  const QString supported = QStringLiteral("phone, email");
  // A missing type and a null type share one message, while an unknown one is quoted back.
  // Matching is by exact case, so "PHONE" is refused, and neither is a number taken as text nor a
  // text as a number: id 1 and vip_level "200" both fail.
  struct Case {
    const char* json;
    QString error;
  } cases[] = {
      {R"({"id":"1","account":"a"})", QStringLiteral("A value must be provided. Supported values: ") + supported},
      {R"({"id":"1","account":"a","type":null})",
       QStringLiteral("A value must be provided. Supported values: ") + supported},
      {R"({"id":"1","account":"a","type":"PHONE"})",
       QStringLiteral("`PHONE` is not one of the supported values: ") + supported},
      {R"({"id":"1","account":"a","type":"wechat"})",
       QStringLiteral("`wechat` is not one of the supported values: ") + supported},
      {R"({"id":1,"account":"a","type":"phone"})", QStringLiteral("\"id\" must be a text")},
      {R"({"id":"1","type":"phone"})", QStringLiteral("\"account\" must be a text")},
      {R"({"id":"1","account":"a","type":"phone","nickname":5})", QStringLiteral("\"nickname\" must be a text")},
      {R"({"id":"1","account":"a","type":"phone","vip_level":"200"})",
       QStringLiteral("\"vip_level\" must be a number")},
  };
  for (const auto& c : cases) EXPECT_EQ(parseError(c.json), c.error) << c.json;
  // These go through the text entry point, where text that is not JSON at all must also end as an
  // ArgumentError and not as the parser's own exception. Only the type of the exception is
  // checked.
  EXPECT_THROW(User::fromJsonText(QStringLiteral(R"({"id":"1","account":"a","type":"phone","lastLogin":"yesterday"})")),
               app::ArgumentError);
  EXPECT_THROW(User::fromJsonText(QStringLiteral("[1]")), app::ArgumentError);
  EXPECT_THROW(User::fromJsonText(QStringLiteral("not json")), app::ArgumentError);
}

TEST(UserJson, ReadsRealNumbersAsTruncatedIntegers) {
  const auto u = User::fromJsonText(
      QStringLiteral(R"({"id":"1","account":"a","type":"phone","vip_level":200.0,"today_checkin_bonus":59.9})"));
  // The fraction is cut off, not rounded: 59.9 gives 59, where rounding would give 60.
  EXPECT_EQ(u.vipLevel, 200);
  EXPECT_EQ(u.todayCheckinBonus, 59);
}

TEST(UserModel, TextFormsAndCopyWith) {
  User u;
  u.id = QStringLiteral("7");
  u.account = QStringLiteral("13800138000");
  EXPECT_EQ(u.toString(), QStringLiteral("User(id: 7, account: 13800138000, type: AuthType.phone, nickname: null, "
                                         "avatar: null, lastLogin: null, tel: null, email: null, todayCheckinBonus: "
                                         "null, vipLevel: null, vipExpireAt: null)"));
  EXPECT_EQ(app::toString(AuthType::email), QStringLiteral("AuthType.email"));
  EXPECT_EQ(app::toString(app::LoginMethod::verification), QStringLiteral("LoginMethod.verification"));

  const User named = u.copyWith({.nickname = QStringLiteral("甲"), .vipLevel = qint64(100)});
  EXPECT_EQ(named.nickname, QStringLiteral("甲"));
  EXPECT_EQ(named.account, u.account);
  // A field left out of the argument keeps its value, while one given as an empty optional is
  // cleared. So the nickname goes to null here and the level stays 100 from the copy before.
  const User cleared = named.copyWith({.nickname = std::optional<QString>()});
  EXPECT_FALSE(cleared.nickname.has_value());
  EXPECT_EQ(cleared.vipLevel, 100);
}

TEST(AuthStateModel, EqualityTextAndJson) {
  const AuthState a{.isLoggedIn = true, .isLoading = false, .user = fullUser(), .errorMessage = std::nullopt};
  const AuthState b{.isLoggedIn = true, .isLoading = false, .user = fullUser(), .errorMessage = std::nullopt};
  EXPECT_EQ(a, b);
  // Equal states must hash alike, or a hash container would treat them as different keys.
  EXPECT_EQ(qHash(a), qHash(b));
  EXPECT_NE(a, a.copyWith({.errorMessage = QStringLiteral("游客登录失败")}));
  EXPECT_EQ(AuthState{}.toString(),
            QStringLiteral("AuthState(isLoggedIn: false, isLoading: false, user: null, errorMessage: null)"));
  EXPECT_EQ(AuthState::fromJson(a.toJson()), a);
  // Only the message is named; the other members keep their defaults, which is why the JSON below
  // shows false, false and a null user.
  const AuthState failed{.errorMessage = QStringLiteral("失败")};
  EXPECT_EQ(failed.toJson().dump(), R"({"isLoggedIn":false,"isLoading":false,"user":null,"errorMessage":"失败"})");
  EXPECT_EQ(AuthState::fromJson(failed.toJson()), failed);
}
