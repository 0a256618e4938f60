/*
 * Runs the password reset form from validation to the return to the log-in page. A busy flag
 * covers the request, since this page does not watch the sign-in state. Failure leaves the user on
 * the page with the texts intact for another try.
 */
#include "app/features/auth/view/forgot_password_view_model.h"

#include "app/core/router/app_router.h"
#include "app/features/auth/state/auth.h"
#include "app/features/auth/validation/account_validators.h"

namespace app {

ForgotPasswordViewModel::ForgotPasswordViewModel(QObject* parent) : AccountFormViewModel(parent) {}

QString ForgotPasswordViewModel::description() const {
  return QStringLiteral("请输入您的") + accountKindName(type()) + QStringLiteral("，获取验证码后设置新密码");
}

void ForgotPasswordViewModel::setBusy(bool busy) {
  if (busy_ == busy) return;
  busy_ = busy;
  emit busyChanged();
}

bool ForgotPasswordViewModel::validate() {
  const auto account = validateAccount(this->account(), type());
  const auto code = validateCode(this->code());
  const auto password = validateNewPassword(this->password());
  // All three checks have run by now, so every bad field shows its error at once; passing fields
  // get an empty text, which clears older errors.
  setErrors(account.value_or(QString()), password.value_or(QString()), code.value_or(QString()));
  return !account && !password && !code;
}

void ForgotPasswordViewModel::submit() {
  if (busy_ || !validate()) return;
  setBusy(true);
  rt::fireAndForget(reset(this));
}

// Static with a QPointer, because the page may be destroyed while the request runs; self must be
// tested after the wait before any use.
rt::Task<void> ForgotPasswordViewModel::reset(QPointer<ForgotPasswordViewModel> self) {
  auto holder = self->auth();
  auto task = holder->resetPassword(self->account(), self->code(), self->password());
  const auto message = co_await std::move(task);
  if (!self) co_return;
  // Cleared before the outcome is examined, so the button is freed after failure as well as
  // success.
  self->setBusy(false);
  if (message) {
    self->showNotice(*message);
    co_return;
  }
  self->showNotice(QStringLiteral("密码重置成功，请使用新密码登录"));
  appRouter().go(QStringLiteral("/login"));
}

void ForgotPasswordViewModel::back() { appRouter().pop(); }

}  // namespace app
