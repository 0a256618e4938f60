/*
 * Runs the deletion page's two actions as static coroutines that may outlive the page. Each takes
 * a guarded pointer and keeps the scope in a local, so a closed page is noticed by a null check
 * and not by a dangling `this`. One opens the agreement or says that there is none; the other
 * asks, stops the VPN, revokes the account and goes to the login page.
 */
#include "app/features/account_binding/account_deletion_view_model.h"

#include <QVariantMap>

#include "app/core/router/app_router.h"
#include "app/core/view/dialog_host.h"
#include "app/core/view/snack_bar_host.h"
#include "app/core/view/view_scope.h"
#include "app/features/auth/state/auth.h"
#include "app/features/connect/flow/vpn_connection_provider.h"
#include "app/features/update/app_config.h"
#include "runtime/provider/provider_container.h"

namespace app {

namespace {

DialogRequest missingAgreementDialog() {
  DialogRequest notice;
  notice.title = QStringLiteral("提示");
  notice.message = QStringLiteral("暂未配置注销协议链接");
  notice.actions = {QStringLiteral("确定")};
  notice.properties = {{QStringLiteral("messageColor"), QStringLiteral("#DC2626")}};
  return notice;
}

DialogRequest confirmDialog() {
  DialogRequest ask;
  ask.title = QStringLiteral("申请注销账户");
  ask.message = QStringLiteral("请确认您已阅读注销条件并准备好提交。确定后将提交注销申请。");
  ask.actions = {QStringLiteral("取消"), QStringLiteral("确定")};
  return ask;
}

}  // namespace

void AccountDeletionViewModel::openPolicy() { rt::fireAndForget(openPolicyFlow(this)); }
void AccountDeletionViewModel::confirmApply() { rt::fireAndForget(confirmFlow(this)); }

rt::Task<void> AccountDeletionViewModel::openPolicyFlow(QPointer<AccountDeletionViewModel> self) {
  auto& scope = ViewScope::current();
  QString url;
  try {
    auto config = scope.container().future(appConfigProvider);
    const auto model = co_await config;
    if (model) url = model->deleteUrl.trimmed();
  } catch (...) {
    // No configuration reads as no address.
  }
  // The page may have closed during the wait; its result must then not push a page or a dialog
  // over another one.
  if (!self) co_return;
  if (!url.isEmpty()) {
    // The web page itself refuses an address that is not https (or local http).
    appRouter().push(QStringLiteral("/webview"),
                     QVariantMap{{QStringLiteral("title"), QStringLiteral("注销协议")}, {QStringLiteral("url"), url}});
    co_return;
  }
  auto shown = scope.dialogs().show(missingAgreementDialog());
  co_await shown;
}

rt::Task<void> AccountDeletionViewModel::confirmFlow(QPointer<AccountDeletionViewModel> self) {
  auto& scope = ViewScope::current();
  auto& container = scope.container();
  auto asked = scope.dialogs().show(confirmDialog());
  const DialogAnswer answer = co_await asked;
  // 1 is the place of "确定" in confirmDialog()'s list, so the two must change together; every other
  // answer counts as no.
  if (!self || answer.action != 1) co_return;
  try {
    // Held so that the provider stays alive until the stop has finished.
    auto keep = container.hold(vpnConnectionProviderProvider);
    auto stop = container.notifier(vpnConnectionProviderProvider)->stop();
    co_await stop;
  } catch (...) {
    // The account goes whether or not the VPN stopped cleanly.
  }
  auto holder = container.notifier(authProvider);
  auto revoke = holder->revokeAccount();
  const auto message = co_await revoke;
  // An empty result means the account is gone. The login page then opens even if this page has
  // closed meanwhile, whereas a failure message is shown only while the page is still there.
  if (!message) {
    appRouter().go(QStringLiteral("/login"));
    co_return;
  }
  if (self) scope.snackBars().show(*message);
}

}  // namespace app
