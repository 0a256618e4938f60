#pragma once

#include <QtQml/qqmlregistration.h>

#include "app/features/auth/model/login_method.h"
#include "app/features/auth/view/account_form_view_model.h"

namespace app {

// The log-in page: kind tabs, a password or a one-time code, the guest
// button, and the way to "/home" once the sign-in state says so.
class LoginViewModel : public app::AccountFormViewModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(int method READ method NOTIFY methodChanged)
  Q_PROPERTY(bool codeMode READ codeMode NOTIFY methodChanged)
  Q_PROPERTY(QString methodSwitchText READ methodSwitchText NOTIFY methodChanged)
  Q_PROPERTY(bool canSubmit READ canSubmit NOTIFY authStateChanged)

 public:
  explicit LoginViewModel(QObject* parent = nullptr);

  int method() const { return static_cast<int>(method_); }
  bool codeMode() const { return method_ == LoginMethod::verification; }
  QString methodSwitchText() const;
  bool canSubmit() const { return !isLoading(); }

  void selectKind(int kind) override;
  // The method switch: password ↔ code.
  Q_INVOKABLE void switchMethod();
  // "登录".
  Q_INVOKABLE void submit();
  // "游客体验": the page follows the state.
  Q_INVOKABLE void guestLogin();
  Q_INVOKABLE void openRegister();
  Q_INVOKABLE void openForgotPassword();

  rt::Task<bool> sendCode() override { return requestCheckedCode(); }
  // Validates the form and sets the error texts; true when all pass.
  bool validate();

 signals:
  void methodChanged();

 protected:
  void onAuthState(const AuthState& state) override;

 private:
  static rt::Task<void> logIn(QPointer<LoginViewModel> self);
  void leaveForHome();

  LoginMethod method_ = LoginMethod::password;
};

}  // namespace app
