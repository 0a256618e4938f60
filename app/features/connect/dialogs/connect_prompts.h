#pragma once

#include <QString>
#include <memory>

#include "app/core/view/dialog_request.h"
#include "runtime/clock.h"
#include "runtime/provider/provider.h"
#include "runtime/task.h"

namespace app {

// What the connect flow shows the user. The flow shows its dialogs so that
// a tap outside does not close them (the warning excepted).
class ConnectPrompts {
 public:
  enum class WarningChoice { continueConnecting, switchToAuto, dismissed };

  virtual ~ConnectPrompts() = default;
  // "温馨提示" with the alert text, "仍然连接" and "切换到专线"; a tap
  // outside closes it without a choice.
  virtual rt::Task<WarningChoice> warning(QString alert) = 0;
  // The membership dialog with the server's message; completes when closed.
  virtual rt::Task<void> vipRecharge(QString message) = 0;
  // The error dialog "连接失败" with a message; not awaited by the flow.
  virtual void error(QString message) = 0;
  // Hides the current short message and shows this one.
  virtual void snack(QString text, rt::Millis duration = rt::Millis(4000)) = 0;
};

// Prompts nobody sees: containers without a view (tools, benchmarks).
class SilentConnectPrompts : public ConnectPrompts {
 public:
  rt::Task<WarningChoice> warning(QString) override { co_return WarningChoice::continueConnecting; }
  rt::Task<void> vipRecharge(QString) override { co_return; }
  void error(QString) override {}
  void snack(QString, rt::Millis) override {}
};

std::shared_ptr<ConnectPrompts> makeConnectPrompts();

// Over the root dialog and snack-bar hosts while a view scope exists,
// silent otherwise; tests replace it.
inline const rt::Provider<std::shared_ptr<ConnectPrompts>> connectPromptsProvider("connectPromptsProvider",
                                                                                  [](rt::Ref&) {
                                                                                    return makeConnectPrompts();
                                                                                  });

}  // namespace app
