/*
 * Checks how the auth holder turns server answers into its state, the stored user and the token. A
 * local server hands out canned bodies by path through reply(); a test queues them with answer()
 * before the request goes out, then runs a holder operation to its end or leaves it pending so
 * that another can overtake it. The test clock stands still unless a test advances it, which makes
 * log-in times comparable and lets one test hold back the preferences store. One plain test
 * without the fixture covers the message made from a failed request.
 */
#include "app/core/network/http_error.h"
#include "app/features/auth/state/auth_keys.h"
#include "app/features/auth/state/failure_messages.h"
#include "auth/auth_fixture.h"
#include "runtime/clock.h"
#include "support/api_fixture_server.h"
#include "support/fake_clock.h"

using app::AuthType;
using app::User;
using auth_test::AuthFixture;
using testing_support::FixtureReply;
using testing_support::FixtureRequest;

namespace {
const QString kSecret = QStringLiteral("abcd1234efgh5678");

// A preferences store that opens five seconds (on the test clock) after it is asked for.
std::shared_ptr<proxy_core::SharedPreferences> g_slowStore;
// Overrides the preferences provider in one test. The wait runs on the container's clock, so the
// store stays closed until that test advances the fake clock by five seconds. g_slowStore has to
// be filled before the wait ends, as it is read after it.
rt::Task<std::shared_ptr<proxy_core::SharedPreferences>> openSlowly(rt::Ref& ref) {
  co_await rt::sleepFor(ref.clock(), std::chrono::seconds(5));
  co_return std::shared_ptr<proxy_core::SharedPreferences>(g_slowStore);  // a copy: g++ 12 moves from a returned global
}
}  // namespace

// How the holder reads the server's answers: canned answers of a local
// fixture server, in plain JSON, on a fixed clock.
class AuthAnswers : public AuthFixture {
 protected:
  // The server address and the client's keys are set before the base SetUp, which creates the
  // holder and drains the event loop. The base TearDown empties these settings again.
  void SetUp() override {
    rt::Settings::instance().setValues(
        {{QStringLiteral("api_base_url"), server.baseUrl()}, {QStringLiteral("api_secret"), kSecret}});
    setUpClient(kSecret, QStringLiteral("key"));
    AuthFixture::SetUp();
    server.setHandler([this](const FixtureRequest& r) { return reply(r); });
  }
  // The base SetUp asks for this clock when it builds the container. The clock is a member of the
  // test, so it outlives the container, which TearDown destroys.
  rt::Clock* clock() override { return &fakeClock; }

  // A path without queued answers gets code 0 with null data, so a log-out succeeds without any
  // preparation. Otherwise the front entry is used and then dropped unless it is the last: with A
  // and B queued, three requests get A, B, B.
  FixtureReply reply(const FixtureRequest& r) {
    const auto it = answers.find(r.path);
    if (it == answers.end()) return FixtureReply::json(200, R"({"code":0,"msg":"ok","data":null})");
    FixtureReply out = FixtureReply::json(200, it->second.front().first);
    out.delayMs = it->second.front().second;
    if (it->second.size() > 1) it->second.erase(it->second.begin());
    return out;
  }
  // The answers of a path, in turn (the last one repeats).
  void answer(const QString& path, std::vector<std::pair<QByteArray, int>> bodies) {
    // Replaces what was left of an earlier queue for the path. The list needs at least one entry,
    // because reply() reads the front without checking.
    answers[path] = std::move(bodies);
  }

  // Signs in with a fixed typed account and the kind email, so a test can tell the typed values
  // from those the server sends.
  void signInWith(const QByteArray& loginBody) {
    answer(QStringLiteral("/api/login_pwd"), {{loginBody, 0}});
    ASSERT_EQ(run(auth->login(QStringLiteral("13800138000"), QStringLiteral("secret"), AuthType::email)), std::nullopt);
  }

  testing_support::FakeClock fakeClock;
  testing_support::ApiFixtureServer server;
  // Path to its queue of bodies, each with a delay in milliseconds.
  std::map<QString, std::vector<std::pair<QByteArray, int>>> answers;
};

// The user info request fails with code 500, so the refresh that follows a log-in adds nothing and
// the checks see the log-in answer alone. Here data is a string that itself holds JSON, with a
// token but no user, so id and account both come from the typed account.
TEST_F(AuthAnswers, LogInReadsTextDataAndFallsBackToTheTypedAccount) {
  answer(QStringLiteral("/api/get_userinfo"), {{R"({"code":500,"msg":"忙"})", 0}});
  signInWith(R"({"code":200,"data":"{\"token\":\"t1\"}"})");
  const auto u = *state().user;
  EXPECT_EQ(u.id, QStringLiteral("13800138000"));
  EXPECT_EQ(u.account, QStringLiteral("13800138000"));
  EXPECT_EQ(u.type, AuthType::email) << "the kind the page passed";
  EXPECT_EQ(u.nickname, std::nullopt);
  EXPECT_EQ(u.vipLevel, std::nullopt);
  // Exact equality works because the fake clock has not moved since the log-in.
  EXPECT_EQ(u.lastLogin, QDateTime::fromMSecsSinceEpoch(fakeClock.epochMillis()));
  EXPECT_EQ(token(), QStringLiteral("t1"));

  // A later answer with an empty token keeps the one stored.
  signInWith(R"({"code":0,"data":{"token":"","user":{"user_id":77,"vip_level":"abc","sup_id":200}}})");
  // The number 77 under user_id becomes the text id. The level "abc" cannot be read as a number,
  // so sup_id supplies 200 instead.
  EXPECT_EQ(state().user->id, QStringLiteral("77"));
  EXPECT_EQ(state().user->vipLevel, 200);
  EXPECT_EQ(token(), QStringLiteral("t1"));
  EXPECT_FALSE(log->contains(QStringLiteral("credential remove auth_token")));
}

// The user carries level 100 with the expiry "x", while its info list holds level 200 that runs
// out an hour from now. The list wins for both fields, and its epoch seconds come out as local ISO
// text.
TEST_F(AuthAnswers, LogInPrefersTheMembershipList) {
  const qint64 now = fakeClock.epochMillis() / 1000;
  const QByteArray body = QStringLiteral(R"({"code":0,"data":{"token":"t","user":{"id":5,"vip_level":100,)"
                                         R"("vip_expire_at":"x","info":[{"vip_level":200,"expire_at":%1}]}}})")
                              .arg(now + 3600)
                              .toUtf8();
  answer(QStringLiteral("/api/get_userinfo"), {{R"({"code":500})", 0}});
  signInWith(body);
  EXPECT_EQ(state().user->vipLevel, 200);
  EXPECT_EQ(state().user->vipExpireAt, app::localIsoText(QDateTime::fromSecsSinceEpoch(now + 3600)));
}

TEST_F(AuthAnswers, RefreshMergesWithoutReplacingAccountOrKind) {
  const QByteArray login = R"({"code":0,"data":{"token":"t","user":{"id":7,"nickname":"甲","tel":"13800138000",)"
                           R"("today_checkin_bonus":60,"vip_level":100,"vip_expire_at":"forever"}}})";
  // Brings the holder back to the same user before a case, so that one case's merge does not leak
  // into the next. The 500 for the user info keeps the log-in's own refresh from changing that
  // user.
  const auto signIn = [&] {
    answer(QStringLiteral("/api/get_userinfo"), {{R"({"code":500})", 0}});
    signInWith(login);
    return *state().user;
  };
  const User before = signIn();
  // The expected users are built from the one before the refresh, so a field not named in copyWith
  // must stay. In the first case the id becomes 8 and the text "150" becomes 150, while the other
  // account and the null nickname are ignored. In the second a bonus of 0 counts as a value and
  // replaces 60.
  struct Case {
    const char* name;
    QByteArray body;
    User expected;
  } cases[] = {
      {"server account and a null nickname",
       R"({"code":0,"data":{"user":{"id":8,"account":"other@x.com","nickname":null,"vip_level":"150"}}})",
       before.copyWith({.id = QStringLiteral("8"), .vipLevel = qint64(150)})},
      {"fields on data itself", R"({"code":200,"data":{"nickname":"乙","today_checkin_bonus":0,"sup_id":200}})",
       before.copyWith({.nickname = QStringLiteral("乙"), .todayCheckinBonus = qint64(0), .vipLevel = qint64(200)})},
      {"data as text",
       R"({"code":0,"data":"{\"user\":{\"avatar\":\"https://a/b.png\",\"vip_expire_at\":\"2030-01-01\"}}"})",
       before.copyWith({.avatar = QStringLiteral("https://a/b.png"), .vipExpireAt = QStringLiteral("2030-01-01")})},
      {"user that is not an object", R"({"code":0,"data":{"user":"nobody"}})", before},
  };
  for (const auto& c : cases) {
    const User previous = signIn();
    answer(QStringLiteral("/api/get_userinfo"), {{c.body, 0}});
    EXPECT_EQ(run(auth->refreshUserInfo()), std::nullopt) << c.name;
    // The log-in time is this device's and stays.
    const User expected = c.expected.copyWith({.lastLogin = previous.lastLogin});
    EXPECT_EQ(*state().user, expected) << c.name;
    // The stored text must match the state, or a restart would bring back a user from before the
    // merge.
    EXPECT_EQ(User::fromJsonText(*prefs->getString(app::auth_keys::user)), expected) << c.name;
    EXPECT_TRUE(state().isLoggedIn);
  }
}

// Nobody has signed in here, so there is no account to protect and the server's is taken. The id
// missing from the answer becomes an empty text and the kind is phone.
TEST_F(AuthAnswers, RefreshWithoutAPreviousUserTakesTheServerAccount) {
  answer(QStringLiteral("/api/get_userinfo"), {{R"({"code":0,"data":{"user":{"account":"a@b.cn"}}})", 0}});
  EXPECT_EQ(run(auth->refreshUserInfo()), std::nullopt);
  EXPECT_EQ(state().user->account, QStringLiteral("a@b.cn"));
  EXPECT_EQ(state().user->id, QString());
  EXPECT_EQ(state().user->type, AuthType::phone);
  EXPECT_FALSE(state().isLoggedIn) << "a refresh never signs in";
}

TEST_F(AuthAnswers, ARefreshOvertakenByALogOutIsDropped) {
  answer(QStringLiteral("/api/get_userinfo"), {{R"({"code":500})", 0}});
  signInWith(R"({"code":0,"data":{"token":"ta","user":{"id":1,"nickname":"甲"}}})");
  answer(QStringLiteral("/api/get_userinfo"), {{R"({"code":0,"data":{"user":{"id":1,"nickname":"甲改"}}})", 300}});
  // Started but not awaited: its answer is held back for 300 ms, while the log-out is answered at
  // once and finishes first.
  auto stale = auth->refreshUserInfo();
  EXPECT_EQ(run(auth->logoutServer()), std::nullopt);
  // The overtaken refresh still ends without a message. Its late record must neither return to the
  // state nor be written to the store.
  EXPECT_EQ(run(std::move(stale)), std::nullopt);
  EXPECT_EQ(state(), app::AuthState{});
  EXPECT_FALSE(prefs->containsKey(app::auth_keys::user));
}

TEST_F(AuthAnswers, ARefreshOvertakenByAnotherUsersLogInIsDropped) {
  answer(QStringLiteral("/api/get_userinfo"), {{R"({"code":500})", 0}});
  signInWith(R"({"code":0,"data":{"token":"ta","user":{"id":1,"nickname":"甲"}}})");
  // The first refresh answers late with the first user's record; the one
  // after the second log-in answers at once with the second user's.
  answer(QStringLiteral("/api/get_userinfo"),
         {{R"({"code":0,"data":{"user":{"id":1,"nickname":"甲","vip_level":200}}})", 300},
          {R"({"code":0,"data":{"user":{"id":2,"nickname":"乙"}}})", 0}});
  // This request has to reach the server before the one made by the second log-in, because the two
  // queued answers are handed out in order of arrival.
  auto stale = auth->refreshUserInfo();
  answer(QStringLiteral("/api/login_pwd"), {{R"({"code":0,"data":{"token":"tb","user":{"id":2}}})", 0}});
  ASSERT_EQ(run(auth->login(QStringLiteral("b@x.com"), QStringLiteral("secret"), AuthType::email)), std::nullopt);
  EXPECT_EQ(run(std::move(stale)), std::nullopt);
  const auto u = *state().user;
  EXPECT_EQ(u.id, QStringLiteral("2"));
  EXPECT_EQ(u.nickname, QStringLiteral("乙"));
  // The late record of the first user carries level 200, so a level here would mean it had been
  // merged into the second user.
  EXPECT_EQ(u.vipLevel, std::nullopt);
  EXPECT_EQ(User::fromJsonText(*prefs->getString(app::auth_keys::user)), u);
  EXPECT_EQ(token(), QStringLiteral("tb"));
}

// A log-in that finished before the store opened is not undone by the
// stored user the store then brings.
TEST_F(AuthAnswers, AStoreThatOpensAfterALogInKeepsTheNewUser) {
  User old;
  old.id = QStringLiteral("old");
  old.account = QStringLiteral("old@x.com");
  g_slowStore = proxy_core::SharedPreferences::inMemory();
  g_slowStore->setString(app::auth_keys::user, old.toJsonText());
  // A second container next to the fixture's own, with the slow store in place of the recording
  // one. It shares the fake clock, which is what openSlowly waits on.
  rt::ProviderContainer slow({proxy_core::sharedPreferencesProvider.overrideWith(&openSlowly)}, &fakeClock);
  auto holder = slow.notifier(app::authProvider);
  testing_support::drainEvents();  // the stored user is asked for now

  answer(QStringLiteral("/api/login_pwd"),
         {{R"({"code":0,"data":{"token":"tn","user":{"id":9,"nickname":"新"}}})", 0}});
  auto login = holder->login(QStringLiteral("new@x.com"), QStringLiteral("secret"), AuthType::email);
  // The log-in shows in the state while the store is still closed, since the clock has not moved
  // yet.
  ASSERT_TRUE(testing_support::processUntil([&] { return slow.read(app::authProvider).isLoggedIn; }));
  // Opens the store with the old user in it. Both the state and the stored text must end up with
  // id 9.
  fakeClock.advance(std::chrono::seconds(5));
  EXPECT_EQ(run(std::move(login)), std::nullopt);
  testing_support::drainEvents();
  ASSERT_TRUE(slow.read(app::authProvider).user.has_value());
  EXPECT_EQ(slow.read(app::authProvider).user->id, QStringLiteral("9"));
  const auto stored = g_slowStore->getString(app::auth_keys::user);
  ASSERT_TRUE(stored.has_value()) << g_slowStore->keys().join(", ").toStdString();
  EXPECT_EQ(User::fromJsonText(*stored).id, QStringLiteral("9"));
  holder.reset();
}

TEST(LogInExceptionMessage, ReadsTheFailureOfTheRequestLayer) {
  const QString fallback = QStringLiteral("登录失败，请检查账号密码");
  const QString otherwise = QStringLiteral("登录失败，请稍后重试");
  // Builds the exception of a failed request. Without a body the error carries no answer at all,
  // as when the connection never came about.
  const auto failure = [](QString message, std::optional<nlohmann::json> body) {
    app::HttpError e;
    e.message = std::move(message);
    if (body) e.answer = app::HttpAnswer{{}, 500, {}, *body};
    return std::make_exception_ptr(e);
  };
  // The cases show the order of choice: msg of the body, then its message, then the error's own
  // message, and the fallback when these are blank. Surrounding blanks are trimmed, and a body
  // that is JSON in a string is read too. An exception of another type gives the last text
  // instead.
  struct Case {
    const char* name;
    std::exception_ptr error;
    QString expected;
  } cases[] = {
      {"body msg", failure(QStringLiteral("boom"), nlohmann::json{{"msg", " 账号已冻结 "}, {"message", "x"}}),
       QStringLiteral("账号已冻结")},
      {"body message", failure(QStringLiteral("boom"), nlohmann::json{{"message", "维护中"}}),
       QStringLiteral("维护中")},
      {"body as text", failure(QStringLiteral("boom"), nlohmann::json(R"({"msg":"文本"})")), QStringLiteral("文本")},
      {"own message", failure(QStringLiteral(" Connection refused "), std::nullopt),
       QStringLiteral("Connection refused")},
      {"blank", failure(QStringLiteral("  "), nlohmann::json{{"msg", ""}}), fallback},
      {"another exception", std::make_exception_ptr(std::runtime_error("bug")), otherwise},
  };
  for (const auto& c : cases) EXPECT_EQ(app::logInExceptionMessage(c.error, fallback, otherwise), c.expected) << c.name;
}

TEST_F(AuthAnswers, ASuccessThatBringsNoTokenIsAFailedLogIn) {
  const struct {
    const char* name;
    QByteArray body;
  } answers_[] = {
      {"no token", R"({"code":0,"data":{"user":{"id":5}}})"},
      {"empty token", R"({"code":0,"data":{"token":"","user":{"id":5}}})"},
      {"no data", R"({"code":0,"msg":"success","data":null})"},
  };
  for (const auto& a : answers_) {
    SCOPED_TRACE(a.name);
    // All three ways to log in get the same body, so one pass compares how each reports a missing
    // token.
    for (const char* path : {"/api/yk_login", "/api/login_pwd", "/api/login_code"}) answer(path, {{a.body, 0}});
    log->clear();

    // The guest log-in reports through the state, the other two through their returned message.
    run(auth->guestLogin());
    EXPECT_FALSE(state().isLoggedIn);
    EXPECT_EQ(state().errorMessage, QStringLiteral("游客登录失败"));
    EXPECT_EQ(run(auth->login(QStringLiteral("13800138000"), QStringLiteral("secret"), AuthType::phone)),
              QStringLiteral("登录失败，请稍后重试"));
    EXPECT_EQ(run(auth->loginWithVerification(QStringLiteral("13800138000"), QStringLiteral("1234"), AuthType::phone)),
              QStringLiteral("验证码登录失败，请稍后重试"));
    EXPECT_FALSE(state().isLoggedIn);
    EXPECT_FALSE(prefs->getBool(app::auth_keys::loggedIn).value_or(false));
    // An empty log means that no flag, token or user was written, not even for a moment.
    EXPECT_TRUE(log->isEmpty()) << log->join('\n').toStdString();
  }
}
