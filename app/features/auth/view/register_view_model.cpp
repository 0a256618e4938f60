#include "app/features/auth/view/register_view_model.h"

#include <QTimer>

#include "app/core/router/app_router.h"
#include "app/features/auth/state/auth.h"
#include "app/features/auth/validation/account_validators.h"
#include "runtime/provider/provider_container.h"

namespace app {

RegisterViewModel::RegisterViewModel(QObject* parent) : AccountFormViewModel(parent) {
  watchAuth();
  if (authState().isLoggedIn) leaveForHome();
}

void RegisterViewModel::selectKind(int kind) {
  AccountFormViewModel::selectKind(kind);
  auth()->clearError();
}

bool RegisterViewModel::validate() {
  const auto account = validateAccount(this->account(), type());
  const auto code = validateCode(this->code());
  const auto password = validatePassword(this->password());
  setErrors(account.value_or(QString()), password.value_or(QString()), code.value_or(QString()));
  return !account && !password && !code;
}

void RegisterViewModel::submit() {
  auth()->clearError();
  if (!validate()) return;
  rt::fireAndForget(registerAccount(this));
}

rt::Task<void> RegisterViewModel::registerAccount(QPointer<RegisterViewModel> self) {
  auto holder = self->auth();
  auto task = holder->registerAccount(self->account(), self->password(), self->code(), self->type());
  const auto message = co_await std::move(task);
  // The log-in inside the registration publishes its state before it
  // refreshes the user, so the page has usually left for home by now (the
  // view model may outlive it for a moment): then there is nothing to say.
  if (!self || appRouter().location() != QLatin1String("/register")) co_return;
  if (message) {
    self->showNotice(*message);
    co_return;
  }
  self->showNotice(QStringLiteral("注册成功，已自动登录"));
  co_await rt::sleepFor(self->container().clock(), kLeaveDelay);
  if (!self) co_return;
  appRouter().go(QStringLiteral("/home"));
}

void RegisterViewModel::back() { appRouter().pop(); }

void RegisterViewModel::onAuthState(const AuthState& state) {
  if (state.isLoggedIn) leaveForHome();
}

void RegisterViewModel::leaveForHome() {
  QTimer::singleShot(0, this, [] { appRouter().go(QStringLiteral("/home")); });
}

}  // namespace app
