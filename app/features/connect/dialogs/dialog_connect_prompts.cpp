/*
 * Builds dialog requests, shows them through the current view scope's hosts and turns the index of
 * the pressed button into the flow's next step. Each prompt looks for a view scope first and does
 * without its dialog or message if there is none. The warning and membership dialogs are awaited,
 * while the error dialog runs on its own.
 */
#include "app/features/connect/dialogs/dialog_connect_prompts.h"

#include "app/core/router/app_router.h"
#include "app/core/view/dialog_host.h"
#include "app/core/view/snack_bar_host.h"
#include "app/core/view/view_scope.h"

namespace app {

namespace {

// Being a separate coroutine, this lets error() return at once. It takes the request by value so
// that the coroutine owns it after the caller's temporary is gone.
rt::Task<void> showAndForget(DialogRequest request) {
  if (!ViewScope::exists()) co_return;
  auto& dialogs = ViewScope::current().dialogs();
  co_await dialogs.show(std::move(request));
}

}  // namespace

DialogRequest DialogConnectPrompts::warningRequest(const QString& alert) {
  DialogRequest r;
  r.title = QStringLiteral("温馨提示");
  r.message = alert;
  // The order is a contract with warning(), which reads index 0 as continue and index 1 as switch.
  r.actions = QStringList{QStringLiteral("仍然连接"), QStringLiteral("切换到专线")};
  r.dismissible = true;
  r.component = QStringLiteral("ConnectAlertDialog");
  return r;
}

DialogRequest DialogConnectPrompts::vipRechargeRequest(const QString& message) {
  DialogRequest r;
  r.title = QStringLiteral("VIP会员专享");
  r.message = message;
  r.actions = QStringList{QStringLiteral("立即充值"), QStringLiteral("稍后再说")};
  r.dismissible = false;
  r.component = QStringLiteral("VipRechargeDialog");
  return r;
}

DialogRequest DialogConnectPrompts::errorRequest(const QString& message) {
  DialogRequest r;
  r.title = QStringLiteral("连接失败");
  r.message = message;
  r.actions = QStringList{QStringLiteral("关闭")};
  r.dismissible = false;
  r.component = QStringLiteral("ErrorDialog");
  return r;
}

rt::Task<ConnectPrompts::WarningChoice> DialogConnectPrompts::warning(QString alert) {
  // Without a view the answer is dismissed, unlike SilentConnectPrompts, which answers continue.
  if (!ViewScope::exists()) co_return WarningChoice::dismissed;
  auto& dialogs = ViewScope::current().dialogs();
  const auto request = warningRequest(alert);
  const auto answer = co_await dialogs.show(request);
  if (answer.action == 0) co_return WarningChoice::continueConnecting;
  if (answer.action == 1) co_return WarningChoice::switchToAuto;
  // Any other index means that the dialog closed without a choice.
  co_return WarningChoice::dismissed;
}

// The view may go away while the dialog is open, so the scope is checked again before navigating.
rt::Task<void> DialogConnectPrompts::vipRecharge(QString message) {
  if (!ViewScope::exists()) co_return;
  auto& dialogs = ViewScope::current().dialogs();
  const auto request = vipRechargeRequest(message);
  const auto answer = co_await dialogs.show(request);
  // "立即充值": the dialog is closed by now; the plans tab replaces the location.
  if (answer.action == 0 && ViewScope::exists()) appRouter().go(QStringLiteral("/subscription"));
}

void DialogConnectPrompts::error(QString message) { rt::fireAndForget(showAndForget(errorRequest(message))); }

void DialogConnectPrompts::snack(QString text, rt::Millis duration) {
  if (!ViewScope::exists()) return;
  auto& bars = ViewScope::current().snackBars();
  bars.dismiss();
  bars.show(text, duration);
}

}  // namespace app
