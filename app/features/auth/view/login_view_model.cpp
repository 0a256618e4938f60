/*
 * Runs the log-in form by password or by code and moves on to the home page. There are two ways
 * there: the watched sign-in state turning logged in, and the end of a successful request if the
 * page still exists. Guest log-in relies on the first alone. Changing the kind or method, or
 * submitting, also clears the error held by the shared notifier.
 */
#include "app/features/auth/view/login_view_model.h"

#include <QTimer>

#include "app/core/router/app_router.h"
#include "app/core/view/page_guard.h"
#include "app/features/auth/state/auth.h"
#include "app/features/auth/validation/account_validators.h"

namespace app {

LoginViewModel::LoginViewModel(QObject* parent) : AccountFormViewModel(parent) {
  watchAuth();
  // Covers a user already signed in when the page opens, since watchAuth() reports only later
  // changes to onAuthState().
  if (authState().isLoggedIn) leaveForHome();
}

QString LoginViewModel::methodSwitchText() const {
  return codeMode() ? QStringLiteral("密码登录") : QStringLiteral("验证码登录");
}

void LoginViewModel::selectKind(int kind) {
  AccountFormViewModel::selectKind(kind);
  auth()->clearError();
}

void LoginViewModel::switchMethod() {
  hideNotice();
  method_ = codeMode() ? LoginMethod::password : LoginMethod::verification;
  emit methodChanged();
  // The account stays, as it serves both methods; password and code are dropped.
  clearTexts(false, true, true);
  clearErrors();
  auth()->clearError();
}

bool LoginViewModel::validate() {
  const auto account = validateAccount(this->account(), type());
  // The field of the inactive method counts as passed, so its hidden content cannot block the
  // log-in and its error is cleared.
  const auto password = codeMode() ? std::nullopt : validatePassword(this->password());
  const auto code = codeMode() ? validateCode(this->code()) : std::nullopt;
  setErrors(account.value_or(QString()), password.value_or(QString()), code.value_or(QString()));
  return !account && !password && !code;
}

void LoginViewModel::submit() {
  // Comes before validation, so an old server error disappears even when the form is refused
  // locally.
  auth()->clearError();
  if (!validate()) return;
  rt::fireAndForget(logIn(this));
}

rt::Task<void> LoginViewModel::logIn(QPointer<LoginViewModel> self) {
  auto holder = self->auth();
  // Read before the wait, so the request matches the method chosen at the tap even if the user
  // switches meanwhile.
  const bool byCode = self->codeMode();
  auto task = byCode ? holder->loginWithVerification(self->account(), self->code(), self->type())
                     : holder->login(self->account(), self->password(), self->type());
  const auto message = co_await std::move(task);
  if (!self) co_return;  // the page left, usually for "/home" on the new state
  if (message) {
    self->showNotice(*message);
    co_return;
  }
  self->showNotice(QStringLiteral("登录成功"));
  appRouter().go(QStringLiteral("/home"));
}

// The result is not awaited here; success arrives through onAuthState() and errors through the
// watched state.
void LoginViewModel::guestLogin() { rt::fireAndForget(auth()->guestLogin()); }

void LoginViewModel::openRegister() { appRouter().push(QStringLiteral("/register")); }
void LoginViewModel::openForgotPassword() { appRouter().push(QStringLiteral("/forgot-password")); }

void LoginViewModel::onAuthState(const AuthState& state) {
  if (state.isLoggedIn) leaveForHome();
}

void LoginViewModel::leaveForHome() {
  // After the current frame: the state may change while it is published.
  QTimer::singleShot(0, this, [] { appRouter().go(QStringLiteral("/home")); });
}

}  // namespace app
