#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <memory>

#include "app/features/auth/model/auth_state.h"
#include "app/features/auth/view/code_sender.h"
#include "runtime/subscription.h"

namespace rt {
class ProviderContainer;
}

namespace app {

class Auth;

// What the account forms share: the kind tabs (phone first), the account,
// password and code texts the page owns, their error texts (set by
// validation, cleared by a kind or method change) and, for the pages that
// watch the sign-in state, its busy flag and guest error. Subclasses name it
// as app::AccountFormViewModel: Qt 6.4's type registrar drops an unqualified
// base, and QML tools would not see these properties.
class AccountFormViewModel : public QObject, public CodeSender {
  Q_OBJECT
  QML_ANONYMOUS
  Q_PROPERTY(int authType READ authType NOTIFY authTypeChanged)
  Q_PROPERTY(QString accountHint READ accountHint NOTIFY authTypeChanged)
  Q_PROPERTY(QString account READ account WRITE setAccount NOTIFY accountChanged)
  Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY passwordChanged)
  Q_PROPERTY(QString code READ code WRITE setCode NOTIFY codeChanged)
  Q_PROPERTY(QString accountError READ accountError NOTIFY errorsChanged)
  Q_PROPERTY(QString passwordError READ passwordError NOTIFY errorsChanged)
  Q_PROPERTY(QString codeError READ codeError NOTIFY errorsChanged)
  Q_PROPERTY(bool isLoading READ isLoading NOTIFY authStateChanged)
  Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY authStateChanged)

 public:
  explicit AccountFormViewModel(QObject* parent = nullptr);
  ~AccountFormViewModel() override;

  int authType() const { return static_cast<int>(type_); }
  AuthType type() const { return type_; }
  QString accountHint() const;
  const QString& account() const { return account_; }
  void setAccount(const QString& v);
  const QString& password() const { return password_; }
  void setPassword(const QString& v);
  const QString& code() const { return code_; }
  void setCode(const QString& v);
  const QString& accountError() const { return accountError_; }
  const QString& passwordError() const { return passwordError_; }
  const QString& codeError() const { return codeError_; }
  bool isLoading() const { return authState_.isLoading; }
  QString errorMessage() const { return authState_.errorMessage.value_or(QString()); }

  // A kind tab (also the selected one): the kind, all three texts and the
  // error texts start over.
  Q_INVOKABLE virtual void selectKind(int kind);

 signals:
  void authTypeChanged();
  void accountChanged();
  void passwordChanged();
  void codeChanged();
  void errorsChanged();
  void authStateChanged();

 protected:
  rt::ProviderContainer& container() const { return container_; }
  std::shared_ptr<Auth> auth() const;
  const AuthState& authState() const { return authState_; }
  // Follows the sign-in state; onAuthState runs on every change.
  void watchAuth();
  virtual void onAuthState(const AuthState&) {}

  void setType(AuthType type);
  void clearTexts(bool account, bool password, bool code);
  void setErrors(QString account, QString password, QString code);
  void clearErrors() { setErrors({}, {}, {}); }

  // The code request of the sign-in forms: checks the account first, asks
  // the server, shows the outcome; true when a code went out.
  rt::Task<bool> requestCheckedCode();
  // The reset page's: no check, the server decides.
  rt::Task<bool> requestCode();

  void showNotice(const QString& text);
  void hideNotice();

 private:
  rt::ProviderContainer& container_;
  AuthType type_ = AuthType::phone;
  QString account_, password_, code_;
  QString accountError_, passwordError_, codeError_;
  AuthState authState_;
  rt::Subscription authSubscription_;
};

}  // namespace app
