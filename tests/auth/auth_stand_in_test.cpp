#include <QJsonDocument>
#include <QJsonObject>
#include <functional>

#include "app/features/auth/state/auth_keys.h"
#include "auth/auth_fixture.h"
#include "support/stand_in_suite.h"

using app::AuthType;
using auth_test::AuthFixture;

namespace {
const QString kVip = QStringLiteral("13800138000");
const QString kPassword = QStringLiteral("qs-demo-123");
}  // namespace

// Every operation against the stand-in API server, which signs, encrypts
// and keeps accounts, codes and sessions like the real one.
class AuthAgainstServer : public testing_support::StandInSuite<AuthFixture> {
 protected:
  static void SetUpTestSuite() { startServer(quickCodes()); }
  // A skip or fatal failure in the base SetUp returns from that function alone, so it has to be
  // checked here before going on. The secret and key are read from the settings after the base has
  // run.
  void SetUp() override {
    StandInSuite::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    setUpClient(rt::Settings::instance().text(QStringLiteral("api_secret")),
                rt::Settings::instance().text(QStringLiteral("app_key")));
  }

  // Makes the server answer the path with this code and message. The order serves a single
  // request: a log-in right after a forced failure succeeds, and the tests that need several
  // failures force each one anew. An empty reply from the hook fails the test.
  void force(const QString& path, int code, const QString& msg) {
    const QJsonObject order{
        {QStringLiteral("path"), path}, {QStringLiteral("code"), code}, {QStringLiteral("msg"), msg}};
    ASSERT_FALSE(server().hook("POST", QStringLiteral("force"), QJsonDocument(order).toJson()).isEmpty());
  }
  QString lastCode(const QString& account) { return server().lastCode(account); }
  // Requests a code through the holder, then asks the server's test hook which code it issued.
  QString sendCode(const QString& account) {
    EXPECT_EQ(run(auth->sendVerificationCode(account)), std::nullopt);
    return lastCode(account);
  }
  // Clears the log afterwards, so that later comparisons leave out the writes of this log-in.
  void signInAsVip() {
    ASSERT_EQ(run(auth->login(kVip, kPassword, AuthType::phone)), std::nullopt);
    log->clear();
  }
};

TEST_F(AuthAgainstServer, PasswordLogInPublishesStoresInOrderAndRefreshes) {
  // The task is kept without being awaited, because the loading flag has to be seen while the
  // request is still under way.
  auto pending = auth->login(kVip, kPassword, AuthType::phone);
  EXPECT_TRUE(state().isLoading);
  EXPECT_EQ(run(std::move(pending)), std::nullopt);

  const auto s = state();
  EXPECT_TRUE(s.isLoggedIn);
  EXPECT_FALSE(s.isLoading);
  ASSERT_TRUE(s.user);
  EXPECT_EQ(s.user->account, kVip);
  EXPECT_EQ(s.user->type, AuthType::phone);
  EXPECT_EQ(s.user->nickname, QStringLiteral("体验用户"));
  EXPECT_EQ(s.user->vipLevel, 100);
  EXPECT_TRUE(s.user->vipExpireAt && !s.user->vipExpireAt->isEmpty());
  EXPECT_TRUE(s.user->lastLogin.has_value());
  // The user is written twice, first from the log-in answer and then from the refresh after it.
  // The whole list is compared, so an extra write or another order fails as well.
  EXPECT_EQ(*log, (QStringList{QStringLiteral("set auth_logged_in=true"), QStringLiteral("set is_guest=false"),
                               QStringLiteral("credential write auth_token"), QStringLiteral("set auth_user=…"),
                               QStringLiteral("set auth_user=…")}));
  EXPECT_FALSE(prefs->containsKey(QStringLiteral("auth_token"))) << "the token stays out of the preferences file";
  EXPECT_FALSE(token().isEmpty());
  EXPECT_EQ(app::User::fromJsonText(*prefs->getString(app::auth_keys::user)), *s.user);
}

TEST_F(AuthAgainstServer, GuestLogInMarksTheGuestAndTakesTheLevelFromTheRefresh) {
  // The returned task is not awaited here, so the test watches the state and the log to learn when
  // the work is done.
  auth->guestLogin();
  EXPECT_TRUE(state().isLoading);
  ASSERT_TRUE(testing_support::processUntil([&] { return state().isLoggedIn && !state().isLoading; }, 10000));
  // The state can show the guest before the refresh has ended. A guest log-in makes five writes
  // too, and waiting for the fifth makes sure that the refreshed level is there.
  ASSERT_TRUE(testing_support::processUntil([&] { return log->size() == 5; }, 10000)) << log->join(", ").toStdString();
  const auto s = state();
  EXPECT_EQ(s.user->account, QStringLiteral("guest"));
  EXPECT_EQ(s.user->type, AuthType::phone);
  EXPECT_EQ(s.user->nickname, QStringLiteral("游客用户"));
  EXPECT_EQ(s.user->vipLevel, 50) << "the free time, from the refresh";
  EXPECT_EQ(prefs->getBool(app::auth_keys::isGuest), true);
  EXPECT_EQ(s.errorMessage, std::nullopt);
}

TEST_F(AuthAgainstServer, CodeLogInRegistrationAndReset) {
  const QString account = QStringLiteral("newbie@qingsun.dev");
  const QString code = sendCode(account);
  ASSERT_EQ(code.size(), 6);
  // A registration signs in as well, which is why the state holds the user straight after it.
  EXPECT_EQ(run(auth->registerAccount(account, QStringLiteral("secret-1"), code, AuthType::email)), std::nullopt);
  EXPECT_TRUE(state().isLoggedIn);
  EXPECT_EQ(state().user->account, account);
  EXPECT_EQ(state().user->type, AuthType::email);
  EXPECT_FALSE(state().isLoading);

  // Every attempt that is meant to get past the code check asks for a new code, so the refusal
  // here comes from the account and not from the code.
  EXPECT_EQ(run(auth->registerAccount(account, QStringLiteral("secret-1"), sendCode(account), AuthType::email)),
            QStringLiteral("该账号已注册"));

  EXPECT_EQ(run(auth->loginWithVerification(account, QStringLiteral("000000"), AuthType::email)),
            QStringLiteral("验证码错误或已过期"));
  EXPECT_EQ(run(auth->loginWithVerification(account, sendCode(account), AuthType::email)), std::nullopt);

  EXPECT_EQ(run(auth->resetPassword(account, sendCode(account), QStringLiteral("secret-2"))), std::nullopt);
  // The old password must stop working once the reset has gone through, and the new one must work.
  EXPECT_EQ(run(auth->login(account, QStringLiteral("secret-1"), AuthType::email)), QStringLiteral("账号或密码错误"));
  EXPECT_EQ(run(auth->login(account, QStringLiteral("secret-2"), AuthType::email)), std::nullopt);
}

TEST_F(AuthAgainstServer, RegistrationWhoseLogInFailsAnswersTheLogInMessage) {
  const QString account = QStringLiteral("13700137000");
  const QString code = sendCode(account);
  // Hits the log-in inside registerAccount, after the registration itself has gone through.
  force(QStringLiteral("/api/login_pwd"), 50000, QStringLiteral("登录服务维护中"));
  EXPECT_EQ(run(auth->registerAccount(account, QStringLiteral("secret-1"), code, AuthType::phone)),
            QStringLiteral("登录服务维护中"));
  EXPECT_FALSE(state().isLoggedIn);
  EXPECT_FALSE(state().isLoading);
  // The forced answer is used up by now, so this log-in reaches the account made above.
  EXPECT_EQ(run(auth->login(account, QStringLiteral("secret-1"), AuthType::phone)), std::nullopt)
      << "the account exists";
}

TEST_F(AuthAgainstServer, LogOutAndDeletionClearTheKeysInOrder) {
  // Both ways out must leave the same trace: the flag is set to false, while the guest mark, the
  // token and the user are removed.
  const QStringList cleared{QStringLiteral("set auth_logged_in=false"), QStringLiteral("remove is_guest"),
                            QStringLiteral("credential remove auth_token"), QStringLiteral("remove auth_user")};
  signInAsVip();
  EXPECT_EQ(run(auth->logoutServer()), std::nullopt);
  EXPECT_EQ(*log, cleared);
  EXPECT_EQ(state(), app::AuthState{});
  EXPECT_TRUE(token().isEmpty());

  // The deletion gets an account of its own, because the other tests still sign in with kVip.
  const QString account = QStringLiteral("13600136000");
  ASSERT_EQ(run(auth->registerAccount(account, QStringLiteral("secret-1"), sendCode(account), AuthType::phone)),
            std::nullopt);
  log->clear();
  EXPECT_EQ(run(auth->revokeAccount()), std::nullopt);
  EXPECT_EQ(*log, cleared);
  EXPECT_EQ(state(), app::AuthState{});
  EXPECT_EQ(run(auth->login(account, QStringLiteral("secret-1"), AuthType::phone)), QStringLiteral("账号或密码错误"));
}

TEST_F(AuthAgainstServer, FailureCodesAnswerTheServerMessageOrTheFallbackAndKeepTheKeys) {
  // Pairs each path with its fallback text and the operation that calls it. The operations take
  // the holder as an argument, so the table needs no fixture.
  struct Case {
    const char* path;
    QString fallback;
    std::function<rt::Task<app::Auth::Message>(app::Auth&)> op;
  } cases[] = {
      {"/api/login_pwd", QStringLiteral("登录失败，请检查账号密码"),
       [](app::Auth& a) { return a.login(kVip, kPassword, AuthType::phone); }},
      {"/api/login_code", QStringLiteral("验证码登录失败"),
       [](app::Auth& a) { return a.loginWithVerification(kVip, QStringLiteral("123456"), AuthType::phone); }},
      {"/api/register_code", QStringLiteral("注册失败，请稍后重试"),
       [](app::Auth& a) {
         return a.registerAccount(QStringLiteral("13500135000"), kPassword, QStringLiteral("123456"), AuthType::phone);
       }},
      {"/api/send_code", QStringLiteral("发送失败"), [](app::Auth& a) { return a.sendVerificationCode(kVip); }},
      {"/api/reset_pwd", QStringLiteral("重置失败，请稍后重试"),
       [](app::Auth& a) { return a.resetPassword(kVip, QStringLiteral("123456"), kPassword); }},
      {"/api/get_userinfo", QStringLiteral("获取用户信息失败"), [](app::Auth& a) { return a.refreshUserInfo(); }},
      {"/api/login_out", QStringLiteral("退出失败"), [](app::Auth& a) { return a.logoutServer(); }},
      {"/api/revoke_account", QStringLiteral("注销失败"), [](app::Auth& a) { return a.revokeAccount(); }},
  };
  signInAsVip();
  const auto signedIn = state();
  for (const auto& c : cases) {
    // Each operation runs twice: a message from the server is passed on as it is, and an empty one
    // gives way to the fallback.
    for (const QString& msg : {QStringLiteral("服务暂不可用"), QString()}) {
      force(QString::fromLatin1(c.path), 40100, msg);
      EXPECT_EQ(run(c.op(*auth)), msg.isEmpty() ? c.fallback : msg) << c.path;
      // A failure code leaves the signed-in user alone, even for a log-out or deletion, and the
      // loading flag is back where it was.
      EXPECT_EQ(state(), signedIn) << c.path;
      EXPECT_TRUE(log->isEmpty()) << c.path << ": " << log->join(", ").toStdString();
    }
  }
}

// In the last case code 200 fails although a password log-in accepts it, so the guest log-in must
// keep its own check.
TEST_F(AuthAgainstServer, AFailingGuestLogInLeavesItsMessageInTheState) {
  struct Case {
    int code;
    QString msg;
    QString shown;
  } cases[] = {
      {40001, QStringLiteral("设备已被封禁"), QStringLiteral("设备已被封禁")},
      {40001, QString(), QStringLiteral("游客登录失败")},
      {200, QString(), QStringLiteral("游客登录失败")},  // only 0 counts for guests
  };
  for (const auto& c : cases) {
    force(QStringLiteral("/api/yk_login"), c.code, c.msg);
    run(auth->guestLogin());
    EXPECT_EQ(state().errorMessage, c.shown);
    EXPECT_FALSE(state().isLoggedIn);
    EXPECT_FALSE(state().isLoading);
    // Removes the message so that the next case cannot pass on the one left by this case.
    auth->clearError();
    EXPECT_EQ(state().errorMessage, std::nullopt);
  }
  EXPECT_TRUE(log->isEmpty());
}

TEST_F(AuthAgainstServer, TransportErrorsAnswerTheClientMessage) {
  // Nothing listens on port 9 of the loopback.
  rt::Settings::instance().setValues({{QStringLiteral("api_base_url"), QStringLiteral("http://127.0.0.1:9")}});
  setUpClient(QStringLiteral("k7m2p9x4q1w8e5r3"), QStringLiteral("key"));
  // The expected text is taken from the client itself through a plain request, so the test does
  // not depend on its wording.
  const QString transport = run(app::DioClient::instance().get(QStringLiteral("/api/get_userinfo"))).msg;
  ASSERT_FALSE(transport.isEmpty());
  const std::function<rt::Task<app::Auth::Message>(app::Auth&)> ops[] = {
      [](app::Auth& a) { return a.login(kVip, kPassword, AuthType::phone); },
      [](app::Auth& a) { return a.loginWithVerification(kVip, QStringLiteral("123456"), AuthType::phone); },
      [](app::Auth& a) { return a.registerAccount(kVip, kPassword, QStringLiteral("123456"), AuthType::phone); },
      [](app::Auth& a) { return a.sendVerificationCode(kVip); },
      [](app::Auth& a) { return a.resetPassword(kVip, QStringLiteral("123456"), kPassword); },
      [](app::Auth& a) { return a.refreshUserInfo(); },
      [](app::Auth& a) { return a.logoutServer(); },
      [](app::Auth& a) { return a.revokeAccount(); },
  };
  for (const auto& op : ops) {
    EXPECT_EQ(run(op(*auth)), transport);
    EXPECT_FALSE(state().isLoading);
  }
  run(auth->guestLogin());
  EXPECT_EQ(state().errorMessage, transport);
  // Without an answer nothing is written, not even by the log-out and the deletion.
  EXPECT_TRUE(log->isEmpty());
}

TEST_F(AuthAgainstServer, AFreshHolderLoadsTheStoredUserButNotTheSignIn) {
  signInAsVip();
  const auto user = state().user;
  // A second container over the same preferences plays the part of a restarted app.
  auto restarted = std::make_unique<rt::ProviderContainer>(
      std::vector<rt::Override>{proxy_core::sharedPreferencesProvider.overrideWithValue(prefs)});
  EXPECT_EQ(restarted->read(app::authProvider), app::AuthState{}) << "the first state comes at once";
  // The stored user arrives later than the first state, so the test has to let events run until it
  // is there.
  ASSERT_TRUE(testing_support::processUntil([&] { return restarted->read(app::authProvider).user.has_value(); }));
  EXPECT_EQ(restarted->read(app::authProvider).user, user);
  EXPECT_FALSE(restarted->read(app::authProvider).isLoggedIn);

  // The kind is written in capitals here, which does not parse as a stored user.
  prefs->setString(app::auth_keys::user, QStringLiteral(R"({"id":"1","account":"a","type":"PHONE"})"));
  auto broken = std::make_unique<rt::ProviderContainer>(
      std::vector<rt::Override>{proxy_core::sharedPreferencesProvider.overrideWithValue(prefs)});
  // Awaiting the load makes the check below meaningful; without it an empty state could just mean
  // that loading had not finished.
  run(broken->notifier(app::authProvider)->hydrateFromLocal());
  EXPECT_EQ(broken->read(app::authProvider), app::AuthState{});
  EXPECT_TRUE(prefs->containsKey(app::auth_keys::user)) << "a stored user that does not parse stays as it is";
}

TEST_F(AuthAgainstServer, AForcedSignOutResetsTheStateByItself) {
  signInAsVip();
  const auto before = auth->signInGeneration();
  // The server no longer knows the token: it answers 401.
  run(app::DioClient::instance().authToken().save(QStringLiteral("revoked-elsewhere")));
  EXPECT_EQ(run(auth->refreshUserInfo()), QStringLiteral("登录已失效，请重新登录"));
  EXPECT_EQ(state(), app::AuthState{});
  // The generation must grow with a forced sign-out too, so that a value taken earlier can be told
  // apart from the current one.
  EXPECT_GT(auth->signInGeneration(), before);
  EXPECT_EQ(prefs->getBool(app::auth_keys::loggedIn), false);
  EXPECT_TRUE(token().isEmpty());
}
