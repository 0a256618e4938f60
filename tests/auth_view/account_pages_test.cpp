/*
 * Walks through registration and password reset as a user would, by typing and clicking on the
 * app's view while a test server answers. Both tests first reach the log-in page and push their
 * page on top of it, then look at the location, the drawn texts and the sign-in state.
 * Registration must end on the home page with the stack emptied, whereas a failed reset must leave
 * its page in place with the input intact.
 */
#include "app/features/auth/view/register_view_model.h"
#include "auth_view/screen_fixture.h"

using auth_view_test::ScreenFixture;

class AccountPages : public ScreenFixture {
 protected:
  // Log-in has to be showing before the push, so that the page under test lies on top of it. That
  // makes the later depth check meaningful: a depth of 1 then means both pages were removed.
  void open(const QString& location, const QString& screen) {
    onboarded();
    showApp();
    ASSERT_TRUE(waitForLocation(QStringLiteral("/login")));
    router().push(location);
    ASSERT_TRUE(waitForLocation(location));
    ASSERT_NE(waitForItem(screen), nullptr);
  }
  QString lastCode(const QString& account) { return server().lastCode(account); }
};

TEST_F(AccountPages, RegistrationChecksThePasswordThenSignsInWithNoWayBack) {
  open(QStringLiteral("/register"), QStringLiteral("registerScreen"));
  const QString account = QStringLiteral("13500135000");
  type(QStringLiteral("accountFieldInput"), account);
  type(QStringLiteral("passwordFieldInput"), QStringLiteral("12345"));
  click(QStringLiteral("sendCodeButton"));
  // The code is sent although the password has only five characters; the length is checked when
  // registering, not here. The request runs on its own, so the test waits until the server has
  // issued a code.
  ASSERT_TRUE(waitFor([&] { return !lastCode(account).isEmpty(); }));
  type(QStringLiteral("codeInput"), lastCode(account));
  click(QStringLiteral("registerButton"));
  EXPECT_EQ(textOf(QStringLiteral("passwordFieldError")), QStringLiteral("密码至少6位"));
  EXPECT_FALSE(authState().isLoading) << "nothing was sent";

  // This adds to the five characters already in the field: 12345 becomes 123456, which just meets
  // the minimum of six. The account and the code are still filled in from before.
  type(QStringLiteral("passwordFieldInput"), QStringLiteral("6"));
  click(QStringLiteral("registerButton"));
  ASSERT_TRUE(waitForLocation(QStringLiteral("/home")));
  EXPECT_EQ(router().depth(), 1) << "neither registration nor log-in stays behind";
  EXPECT_EQ(authState().user->account, account);
  // The page's own short wait before it leaves; a wait never ended keeps its
  // flow suspended past the test.
  clock.advance(app::RegisterViewModel::kLeaveDelay);
}

TEST_F(AccountPages, TheResetPageFollowsTheKindAndStaysUsableAfterAFailure) {
  open(QStringLiteral("/forgot-password"), QStringLiteral("forgotPasswordScreen"));
  EXPECT_EQ(textOf(QStringLiteral("resetDescription")), QStringLiteral("请输入您的手机号，获取验证码后设置新密码"));
  type(QStringLiteral("accountFieldInput"), QStringLiteral("13800138000"));
  click(QStringLiteral("kindTabEmail"));
  EXPECT_EQ(textOf(QStringLiteral("resetDescription")), QStringLiteral("请输入您的邮箱，获取验证码后设置新密码"));
  // Changing the kind empties the account field, so the address typed next is not joined to the
  // phone number.
  EXPECT_EQ(textOf(QStringLiteral("accountFieldInput")), QString());

  type(QStringLiteral("accountFieldInput"), QStringLiteral("nobody@qingsun.dev"));
  type(QStringLiteral("codeInput"), QStringLiteral("123456"));
  type(QStringLiteral("passwordFieldInput"), QStringLiteral("secret-9"));
  // The address, code and password are all filled in well enough to pass the page's checks, so the
  // failure shown next is the server's answer about an unknown account.
  click(QStringLiteral("resetButton"));
  ASSERT_TRUE(waitFor([&] { return !snackBar().isEmpty(); }));
  EXPECT_EQ(snackBar(), QStringLiteral("账号不存在，请先注册"));
  auto* button = find(QStringLiteral("resetButton"));
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(button->isEnabled());
  EXPECT_EQ(location(), QStringLiteral("/forgot-password"));
  EXPECT_EQ(textOf(QStringLiteral("accountFieldInput")), QStringLiteral("nobody@qingsun.dev")) << "the input stays";
}
