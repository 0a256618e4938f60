/*
 * Checks the form, posts the account, password and code, and after a success refreshes the user's
 * data and closes the page. `binding_` is set from submit() until bind() ends, so a second submit
 * in between does nothing. bind() works through a guarded pointer, because the page can close
 * during either wait.
 */
#include "app/features/account_binding/bind_account_view_model.h"

#include <nlohmann/json.hpp>

#include "app/core/network/dio_client_provider.h"
#include "app/core/router/app_router.h"
#include "app/core/view/snack_bar_host.h"
#include "app/core/view/view_scope.h"
#include "app/features/auth/state/auth.h"
#include "app/features/auth/state/failure_messages.h"
#include "app/features/auth/validation/account_validators.h"
#include "runtime/error_text.h"
#include "runtime/provider/provider_container.h"

namespace app {

namespace {
const QColor kSuccessGreen(0x16, 0xA3, 0x4A);
}  // namespace

BindAccountViewModel::BindAccountViewModel(QObject* parent) : AccountFormViewModel(parent) {}

QString BindAccountViewModel::subtitle() const {
  return QStringLiteral("绑定") + accountKindName(type()) + QStringLiteral("后，可以使用该账号登录");
}

void BindAccountViewModel::selectKind(int kind) {
  // Any number other than that of AuthType::email selects the phone.
  setType(kind == static_cast<int>(AuthType::email) ? AuthType::email : AuthType::phone);
  clearErrors();
  clearTexts(true, false, true);
  hideNotice();
}

bool BindAccountViewModel::validate() {
  // All three checks run before a result is used, so each wrong field shows its own error at once;
  // the empty string clears the error of a field that now passes.
  const auto account = validateAccount(this->account(), type());
  const auto code = validateCode(this->code());
  const auto password = validatePassword(this->password());
  setErrors(account.value_or(QString()), password.value_or(QString()), code.value_or(QString()));
  return !account && !password && !code;
}

void BindAccountViewModel::submit() {
  if (binding_ || !validate()) return;
  setBinding(true);
  rt::fireAndForget(bind(this));
}

void BindAccountViewModel::setBinding(bool binding) {
  if (binding_ == binding) return;
  binding_ = binding;
  emit bindingChanged();
}

rt::Task<void> BindAccountViewModel::bind(QPointer<BindAccountViewModel> self) {
  auto& scope = ViewScope::current();
  try {
    auto* client = self->container().read(dioClientProvider);
    // The texts are copied before the first wait, so later typing does not alter the request. Only
    // the account is trimmed; password and code go out as typed.
    nlohmann::json body = {{"account", self->account().trimmed().toStdString()},
                           {"pwd", self->password().toStdString()},
                           {"code", self->code().toStdString()}};
    auto request = client->post(QStringLiteral("/api/yk_bind"), std::move(body));
    const auto answer = co_await request;
    if (!self) co_return;
    // A refusal arrives as an ordinary answer, while exceptions go to the handler below.
    if (!isAccountSuccess(answer)) {
      scope.snackBars().show(failureMessage(answer, QStringLiteral("绑定失败，请稍后重试")));
    } else {
      // Said before the refresh, since the account is bound by then; if the refresh throws, its
      // error follows and the page stays open.
      scope.snackBars().show(QStringLiteral("账号绑定成功！"), SnackBarHost::kDefaultDuration, kSuccessGreen);
      auto holder = self->auth();
      auto refresh = holder->refreshUserInfo();
      co_await refresh;
      // Closing must not take down whatever page lies on top by now.
      if (self) appRouter().pop();
    }
  } catch (...) {
    if (self) scope.snackBars().show(rt::describeError(std::current_exception()));
  }
  // Success, refusal and exception all come through here, so the form can be submitted again if it
  // is still open.
  if (self) self->setBinding(false);
}

}  // namespace app
