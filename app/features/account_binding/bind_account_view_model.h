#pragma once

#include <QtQml/qqmlregistration.h>
#include <QPointer>

#include "app/features/auth/view/account_form_view_model.h"

namespace app {

// A guest binds a phone number or an e-mail address with a password,
// confirmed by a one-time code, so the account can log in later.
class BindAccountViewModel : public app::AccountFormViewModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool binding READ binding NOTIFY bindingChanged)
  Q_PROPERTY(QString subtitle READ subtitle NOTIFY authTypeChanged)

 public:
  explicit BindAccountViewModel(QObject* parent = nullptr);

  bool binding() const { return binding_; }
  // "绑定手机号后，可以使用该账号登录".
  QString subtitle() const;

  // A kind tab: the password stays, account, code and messages go.
  void selectKind(int kind) override;
  // "绑定账号"; ignored while a bind request runs.
  Q_INVOKABLE void submit();

  rt::Task<bool> sendCode() override { return requestCheckedCode(); }
  bool validate();

 signals:
  void bindingChanged();

 private:
  static rt::Task<void> bind(QPointer<BindAccountViewModel> self);
  void setBinding(bool binding);

  bool binding_ = false;
};

}  // namespace app
