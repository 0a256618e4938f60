#pragma once

#include <QtQml/qqmlregistration.h>

#include "app/features/auth/view/account_form_view_model.h"
#include "runtime/clock.h"

namespace app {

// The registration page: creates the account, then signs in with it.
class RegisterViewModel : public app::AccountFormViewModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool canSubmit READ canSubmit NOTIFY authStateChanged)

 public:
  static constexpr rt::Millis kLeaveDelay{50};

  explicit RegisterViewModel(QObject* parent = nullptr);

  bool canSubmit() const { return !isLoading(); }

  void selectKind(int kind) override;
  // "注册".
  Q_INVOKABLE void submit();
  // "立即登录" and the back arrow.
  Q_INVOKABLE void back();

  rt::Task<bool> sendCode() override { return requestCheckedCode(); }
  bool validate();

 protected:
  void onAuthState(const AuthState& state) override;

 private:
  static rt::Task<void> registerAccount(QPointer<RegisterViewModel> self);
  void leaveForHome();
};

}  // namespace app
