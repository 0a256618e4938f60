#pragma once

#include "app/features/connect/dialogs/connect_prompts.h"

namespace app {

// The connect flow's prompts over the root dialog and snack-bar hosts.
class DialogConnectPrompts : public ConnectPrompts {
 public:
  rt::Task<WarningChoice> warning(QString alert) override;
  rt::Task<void> vipRecharge(QString message) override;
  void error(QString message) override;
  void snack(QString text, rt::Millis duration) override;

  // What the dialogs are asked with (tests and the QML files agree on it).
  static DialogRequest warningRequest(const QString& alert);
  static DialogRequest vipRechargeRequest(const QString& message);
  static DialogRequest errorRequest(const QString& message);
};

}  // namespace app
