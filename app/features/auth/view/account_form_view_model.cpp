/*
 * Keeps the texts, errors and account kind of a form and reports changes to QML. Setters emit only
 * on a real change, and the clearing helpers go through them, so bindings follow every reset. Code
 * requests go to the shared sign-in notifier, and their outcome is shown as a notice. A page that
 * wants the sign-in state must call watchAuth() itself; until then the cached state keeps its
 * defaults.
 */
#include "app/features/auth/view/account_form_view_model.h"

#include "app/core/view/page_guard.h"
#include "app/core/view/snack_bar_host.h"
#include "app/core/view/view_scope.h"
#include "app/features/auth/state/auth.h"
#include "app/features/auth/validation/account_patterns.h"
#include "app/features/auth/validation/account_validators.h"
#include "runtime/provider/provider_container.h"

namespace app {

AccountFormViewModel::AccountFormViewModel(QObject* parent)
    : QObject(parent), container_(ViewScope::current().container()) {}

AccountFormViewModel::~AccountFormViewModel() = default;

std::shared_ptr<Auth> AccountFormViewModel::auth() const { return container_.notifier(authProvider); }

// Later changes are stored and signalled before the hook runs, so onAuthState sees members already
// up to date. The initial read calls neither the signal nor the hook, so a subclass must inspect
// authState() itself afterwards.
void AccountFormViewModel::watchAuth() {
  authSubscription_ = container_.listen(authProvider, [this](const AuthState*, const AuthState& next) {
    authState_ = next;
    emit authStateChanged();
    onAuthState(next);
  });
  authState_ = container_.read(authProvider);
}

QString AccountFormViewModel::accountHint() const {
  return type_ == AuthType::email ? QStringLiteral("请输入邮箱地址") : QStringLiteral("请输入手机号");
}

void AccountFormViewModel::setAccount(const QString& v) {
  if (account_ == v) return;
  account_ = v;
  emit accountChanged();
}

void AccountFormViewModel::setPassword(const QString& v) {
  if (password_ == v) return;
  password_ = v;
  emit passwordChanged();
}

void AccountFormViewModel::setCode(const QString& v) {
  if (code_ == v) return;
  code_ = v;
  emit codeChanged();
}

void AccountFormViewModel::setType(AuthType type) {
  if (type_ == type) return;
  type_ = type;
  emit authTypeChanged();
}

void AccountFormViewModel::selectKind(int kind) {
  hideNotice();
  // Any number other than the email value selects phone, so an unexpected index from QML still
  // gives a valid kind.
  setType(kind == static_cast<int>(AuthType::email) ? AuthType::email : AuthType::phone);
  clearTexts(true, true, true);
  clearErrors();
}

void AccountFormViewModel::clearTexts(bool account, bool password, bool code) {
  if (account) setAccount({});
  if (password) setPassword({});
  if (code) setCode({});
}

void AccountFormViewModel::setErrors(QString account, QString password, QString code) {
  // The three errors share one signal, so they are compared and replaced together and QML never
  // sees a half-updated set.
  if (accountError_ == account && passwordError_ == password && codeError_ == code) return;
  accountError_ = std::move(account);
  passwordError_ = std::move(password);
  codeError_ = std::move(code);
  emit errorsChanged();
}

void AccountFormViewModel::showNotice(const QString& text) { ViewScope::current().snackBars().show(text); }
void AccountFormViewModel::hideNotice() { ViewScope::current().snackBars().dismiss(); }

rt::Task<bool> AccountFormViewModel::requestCheckedCode() {
  if (account_.isEmpty() || !matchesAccountPattern(account_, type_)) {
    showNotice(QStringLiteral("请先输入正确的") + accountKindName(type_));
    co_return false;
  }
  co_return co_await requestCode();
}

rt::Task<bool> AccountFormViewModel::requestCode() {
  // The page can go away during the request, so the guard is tested before this object is used
  // again. The local holder keeps the notifier alive across the wait.
  PageGuard guard(this);
  auto holder = auth();
  const auto message = co_await holder->sendVerificationCode(account_);
  if (!guard) co_return false;
  showNotice(message.value_or(QStringLiteral("验证码已发送")));
  // The notifier answers with a message only on failure; no message means the code was sent, and
  // the caller may start its countdown.
  co_return !message.has_value();
}

}  // namespace app
