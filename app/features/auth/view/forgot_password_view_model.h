#pragma once

#include <QtQml/qqmlregistration.h>

#include "app/features/auth/view/account_form_view_model.h"

namespace app {

// The password-reset page: a code and a new password; its own busy flag
// (it does not follow the sign-in state). `password` holds the new one.
class ForgotPasswordViewModel : public app::AccountFormViewModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
  Q_PROPERTY(QString description READ description NOTIFY authTypeChanged)

 public:
  explicit ForgotPasswordViewModel(QObject* parent = nullptr);

  bool busy() const { return busy_; }
  // "请输入您的手机号，获取验证码后设置新密码" (or 邮箱).
  QString description() const;

  // "重置密码".
  Q_INVOKABLE void submit();
  Q_INVOKABLE void back();

  rt::Task<bool> sendCode() override { return requestCode(); }
  bool validate();

 signals:
  void busyChanged();

 private:
  static rt::Task<void> reset(QPointer<ForgotPasswordViewModel> self);
  void setBusy(bool busy);

  bool busy_ = false;
};

}  // namespace app
