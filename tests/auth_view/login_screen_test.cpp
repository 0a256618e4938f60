/*
 * Drives the log-in page by clicks and typing against a test server, and reads the outcome from
 * the location, the notices, the drawn texts and the sign-in state. Set-up brings each test to a
 * shown log-in page, so the tests start from the same point. Failures are arranged beforehand
 * through the server's hooks, and the resend countdown moves only when a test advances the clock.
 * Since requests and redraws finish later than the click that starts them, their results are
 * waited for and not read at once.
 */
#include <QJsonDocument>
#include <QJsonObject>

#include "app/features/auth/view/code_field_view_model.h"
#include "auth_view/screen_fixture.h"

using auth_view_test::ScreenFixture;

namespace {
const QString kVip = QStringLiteral("13800138000");
}

class LogInScreen : public ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    // A skip in the base set-up returns only from that function, so without this check the lines
    // below would go on with a view that was not prepared.
    if (IsSkipped()) return;
    onboarded();
    showApp();
    ASSERT_TRUE(waitForLocation(QStringLiteral("/login")));
    ASSERT_NE(waitForItem(QStringLiteral("loginButton")), nullptr);
    // Runs the event loop for 200 ms of real time, apart from the test clock, before a test makes
    // its first click.
    QTest::qWait(200);
  }
  void signInWithPassword(const QString& password) {
    type(QStringLiteral("accountFieldInput"), kVip);
    type(QStringLiteral("passwordFieldInput"), password);
    click(QStringLiteral("loginButton"));
  }
  // Waits for the field to appear and looks for the view model among its children; null if the
  // field never comes or has none. The field still owns the result, so it must not be used after
  // the field is gone.
  app::CodeFieldViewModel* codeField() {
    auto* field = waitForItem(QStringLiteral("codeField"));
    return field ? field->findChild<app::CodeFieldViewModel*>() : nullptr;
  }
};

TEST_F(LogInScreen, AGuestLogInLandsOnHome) {
  click(QStringLiteral("guestButton"));
  ASSERT_TRUE(waitForLocation(QStringLiteral("/home")));
  EXPECT_TRUE(authState().isLoggedIn);
  EXPECT_EQ(authState().user->account, QStringLiteral("guest"));
  EXPECT_EQ(router().depth(), 1);
}

TEST_F(LogInScreen, AWrongPasswordShowsTheMessageAndStays) {
  signInWithPassword(QStringLiteral("wrong-password"));
  ASSERT_TRUE(waitFor([&] { return !snackBar().isEmpty(); }));
  EXPECT_EQ(snackBar(), QStringLiteral("账号或密码错误"));
  // The notice held by the app and the text drawn for it are two things; the drawn one may follow
  // later, so it has its own wait.
  EXPECT_TRUE(waitFor([&] { return textOf(QStringLiteral("snackBarText")) == QStringLiteral("账号或密码错误"); }))
      << "the drawn notice";
  EXPECT_EQ(find(QStringLiteral("authErrorBox")), nullptr) << "only a guest failure leaves the red box";
  EXPECT_EQ(location(), QStringLiteral("/login"));

  // Without a message of the server's, the page's own text.
  scope().snackBars().dismiss();
  // The old notice had to be dismissed first, or the next wait would end at once on its text. The
  // order makes the server answer the password log-in with a failure code and an empty message.
  // The fields still hold the first attempt's input, so a second press is enough.
  const QJsonObject order{{"path", "/api/login_pwd"}, {"code", 40003}, {"msg", ""}};
  server().hook("POST", QStringLiteral("force"), QJsonDocument(order).toJson());
  click(QStringLiteral("loginButton"));
  ASSERT_TRUE(waitFor([&] { return !snackBar().isEmpty(); }));
  EXPECT_EQ(snackBar(), QStringLiteral("登录失败，请检查账号密码"));
}

TEST_F(LogInScreen, FormChecksShowUnderTheFieldsAndSendNothing) {
  // A valid number with one blank in front: the check takes the text as typed and does not trim
  // it. Both fields are wrong, and both errors must show after a single press.
  type(QStringLiteral("accountFieldInput"), QStringLiteral(" 13800138000"));
  type(QStringLiteral("passwordFieldInput"), QStringLiteral("12345"));
  click(QStringLiteral("loginButton"));
  EXPECT_EQ(textOf(QStringLiteral("accountFieldError")), QStringLiteral("请输入正确的手机号格式"));
  EXPECT_EQ(textOf(QStringLiteral("passwordFieldError")), QStringLiteral("密码至少6位"));
  EXPECT_FALSE(authState().isLoading);

  click(QStringLiteral("kindTabEmail"));
  // The kind change clears the typed number and its error together, and the placeholder now asks
  // for an email address.
  EXPECT_EQ(textOf(QStringLiteral("accountFieldInput")), QString());
  EXPECT_EQ(find(QStringLiteral("accountFieldError")), nullptr);
  EXPECT_EQ(find(QStringLiteral("accountFieldInput"))->property("placeholderText").toString(),
            QStringLiteral("请输入邮箱地址"));
}

TEST_F(LogInScreen, AFailingGuestLogInLeavesTheRedBoxUntilAKindChange) {
  // With an empty message from the server, the box must fall back on the page's own text.
  const QJsonObject order{{"path", "/api/yk_login"}, {"code", 40001}, {"msg", ""}};
  server().hook("POST", QStringLiteral("force"), QJsonDocument(order).toJson());
  click(QStringLiteral("guestButton"));
  ASSERT_TRUE(waitFor([&] { return find(QStringLiteral("authErrorBox")) != nullptr; }));
  EXPECT_EQ(textOf(QStringLiteral("authErrorText")), QStringLiteral("游客登录失败"));
  // Phone is the kind the page opens with, so this presses the tab that is already chosen; even
  // that is enough to clear the box.
  click(QStringLiteral("kindTabPhone"));
  EXPECT_TRUE(waitFor([&] { return find(QStringLiteral("authErrorBox")) == nullptr; }));
}

TEST_F(LogInScreen, TheCodeFieldCountsDownOnTheClockAndSendsAgainAfterwards) {
  // Switches from the password to the code method. The code field exists only after this, and the
  // link for a forgotten password is gone with the password field.
  click(QStringLiteral("methodSwitch"));
  auto* field = codeField();
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(find(QStringLiteral("forgotPasswordButton")), nullptr);

  // No account yet: the page says so and nothing counts.
  click(QStringLiteral("sendCodeButton"));
  ASSERT_TRUE(waitFor([&] { return !snackBar().isEmpty(); }));
  EXPECT_EQ(snackBar(), QStringLiteral("请先输入正确的手机号"));
  EXPECT_TRUE(field->canSend());
  EXPECT_EQ(field->countdown(), 0);

  scope().snackBars().dismiss();
  type(QStringLiteral("accountFieldInput"), kVip);
  click(QStringLiteral("sendCodeButton"));
  // The countdown begins once the request has been answered, hence the wait for 60. At that moment
  // the progress is full, 1.0.
  ASSERT_TRUE(waitFor([&] { return field->countdown() == 60; }));
  EXPECT_EQ(snackBar(), QStringLiteral("验证码已发送"));
  EXPECT_EQ(textOf(QStringLiteral("sendCodeLabel")), QStringLiteral("60s"));
  EXPECT_FALSE(find(QStringLiteral("sendCodeButton"))->isEnabled());
  EXPECT_NE(find(QStringLiteral("codeHint")), nullptr);
  EXPECT_DOUBLE_EQ(field->progress(), 1.0);

  // A press while it counts does nothing.
  click(QStringLiteral("sendCodeButton"));
  clock.advance(std::chrono::seconds(1));
  EXPECT_EQ(field->countdown(), 59);
  EXPECT_TRUE(waitFor([&] { return textOf(QStringLiteral("sendCodeLabel")) == QStringLiteral("59s"); }));
  // 1 s was already taken, so 59 more complete the 60. One advance has to run all the remaining
  // ticks down to exactly 0, and the timer must then stop itself.
  clock.advance(std::chrono::seconds(59));
  EXPECT_EQ(field->countdown(), 0);
  EXPECT_TRUE(field->canSend());
  EXPECT_TRUE(waitFor([&] { return textOf(QStringLiteral("sendCodeLabel")) == QStringLiteral("获取"); }));
  EXPECT_TRUE(find(QStringLiteral("sendCodeButton"))->isEnabled());
  EXPECT_EQ(find(QStringLiteral("codeHint")), nullptr);
  EXPECT_EQ(clock.pendingTimers(), 0u) << "the countdown's timer ended";

  // And the code that arrived signs in.
  type(QStringLiteral("codeInput"), server().lastCode(kVip));
  // The countdown only holds back another request: the code from the first one still signs in
  // after the 60 seconds are over.
  click(QStringLiteral("loginButton"));
  ASSERT_TRUE(waitForLocation(QStringLiteral("/home")));
}

TEST_F(LogInScreen, AForcedSignOutOnTheHomeTabEndsOnLogInAndStaysThere) {
  // What the start-up installs (abort the connection) knows nothing of the
  // sign-in state: the state resets itself.
  static int aborts;
  // A static keeps its value when the test is repeated in the same process, so the count starts
  // from zero by hand. Being static also lets the handler count without capturing a local of this
  // test.
  aborts = 0;
  app::onUnauthorized = []() -> rt::Task<void> {
    ++aborts;
    co_return;
  };
  // Holds the notifier for the whole test, so it stays alive while its own request leads to the
  // sign-out.
  std::shared_ptr<app::Auth> auth = container().notifier(app::authProvider);
  signInWithPassword(QStringLiteral("qs-demo-123"));
  ASSERT_TRUE(waitForLocation(QStringLiteral("/home")));
  // Waits until the user is stored, so that the sign-in has reached the store before the sessions
  // are dropped and the stored flag is checked further down.
  ASSERT_TRUE(waitFor([&] { return prefs->containsKey(QStringLiteral("auth_user")); }));

  // The server forgets every session: the next request answers 401.
  server().hook("POST", QStringLiteral("reset"));
  testing_support::await(auth->refreshUserInfo());
  ASSERT_TRUE(waitForLocation(QStringLiteral("/login")));
  // Half a second of real time in which a late redirect back to the home page would show itself.
  QTest::qWait(500);
  EXPECT_EQ(location(), QStringLiteral("/login"));
  EXPECT_FALSE(authState().isLoggedIn);
  EXPECT_EQ(prefs->getBool(QStringLiteral("auth_logged_in")), false);
  EXPECT_NE(find(QStringLiteral("loginScreen")), nullptr);
  // The log-in page replaces the signed-in pages: nothing to go back to.
  EXPECT_EQ(router().depth(), 1);
  EXPECT_EQ(item(QStringLiteral("mainScreen")), nullptr);
  // The one rejected request calls the handler once, not again for the sign-out that follows.
  EXPECT_EQ(aborts, 1);
}

TEST_F(LogInScreen, BackFromRegistrationAndResetFindsTheFormAsItWasLeft) {
  // The address is kept to compare later: finding the same object after coming back shows that the
  // page stayed alive under the pushed one and was not built anew with its text restored.
  auto* vm = root()->findChild<QObject*>(QStringLiteral("loginViewModel"));
  ASSERT_NE(vm, nullptr);
  type(QStringLiteral("accountFieldInput"), kVip);
  click(QStringLiteral("registerLink"));
  ASSERT_TRUE(waitForLocation(QStringLiteral("/register")));
  ASSERT_NE(waitForItem(QStringLiteral("registerScreen")), nullptr);
  click(QStringLiteral("backButton"));
  ASSERT_TRUE(waitForLocation(QStringLiteral("/login")));
  EXPECT_EQ(root()->findChild<QObject*>(QStringLiteral("loginViewModel")), vm);
  EXPECT_EQ(vm->property("account").toString(), kVip);
  EXPECT_TRUE(waitFor([&] { return textOf(QStringLiteral("accountFieldInput")) == kVip; }));

  // The second round leaves through the app bar's back button, on the reset page, and must find
  // the same form again.
  click(QStringLiteral("forgotPasswordButton"));
  ASSERT_TRUE(waitForLocation(QStringLiteral("/forgot-password")));
  click(QStringLiteral("appBarBack"));
  ASSERT_TRUE(waitForLocation(QStringLiteral("/login")));
  EXPECT_EQ(vm->property("account").toString(), kVip);
}
