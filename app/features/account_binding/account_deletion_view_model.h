#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>

#include "runtime/task.h"

namespace app {

// The deletion page: the agreement (from the app configuration) and the
// confirmed request, which first takes the VPN down.
class AccountDeletionViewModel : public QObject {
  Q_OBJECT
  QML_ELEMENT

 public:
  explicit AccountDeletionViewModel(QObject* parent = nullptr) : QObject(parent) {}

  // "《注销协议》".
  Q_INVOKABLE void openPolicy();
  // "申请注销账户".
  Q_INVOKABLE void confirmApply();

 private:
  static rt::Task<void> openPolicyFlow(QPointer<AccountDeletionViewModel> self);
  static rt::Task<void> confirmFlow(QPointer<AccountDeletionViewModel> self);
};

}  // namespace app
