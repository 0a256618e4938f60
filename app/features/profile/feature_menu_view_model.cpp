/*
 * Leads from menu entries to their pages, keeps an unread flag, and runs the update check and the
 * log-out. Those two are detached coroutines that can outlive the view model, so they are static
 * and get a QPointer to it along with the container. They test that pointer before they show
 * anything that follows a wait.
 */
#include "app/features/profile/feature_menu_view_model.h"

#include "app/core/router/app_router.h"
#include "app/core/view/dialog_host.h"
#include "app/core/view/snack_bar_host.h"
#include "app/core/view/view_scope.h"
#include "app/features/auth/state/auth.h"
#include "app/features/notifications/notification_list.h"
#include "app/features/profile/vpn_abort.h"
#include "app/features/update/app_update.h"
#include "app/features/update/update_dialog_request.h"
#include "runtime/provider/provider_container.h"

namespace app {

FeatureMenuViewModel::FeatureMenuViewModel(QObject* parent)
    : QObject(parent), container_(ViewScope::current().container()) {
  unreadSub_ = container_.listen(
      notificationUnreadCountProvider,
      [this](const int*, const int& count) {
        // Only the step between zero and more than zero matters: a count going from 3 to 2 emits
        // nothing.
        if ((count > 0) == hasUnread_) return;
        hasUnread_ = count > 0;
        emit hasUnreadChanged();
      },
      true);
}

void FeatureMenuViewModel::push(const QString& path) { appRouter().push(path); }

void FeatureMenuViewModel::openInvite() { push(QStringLiteral("/invite")); }
void FeatureMenuViewModel::openOrders() { push(QStringLiteral("/orders")); }
void FeatureMenuViewModel::openTutorial() { push(QStringLiteral("/tutorial")); }
void FeatureMenuViewModel::openDevices() { push(QStringLiteral("/device-management")); }
void FeatureMenuViewModel::openCustomerService() { push(QStringLiteral("/customer-service")); }
void FeatureMenuViewModel::openFeedback() { push(QStringLiteral("/feedback")); }
void FeatureMenuViewModel::openAbout() { push(QStringLiteral("/about")); }
void FeatureMenuViewModel::openAccountDeletion() { push(QStringLiteral("/account-deletion")); }

void FeatureMenuViewModel::openNotifications() {
  container_.notifier(notificationListProvider)->markAllAsRead();
  push(QStringLiteral("/notifications"));
}

void FeatureMenuViewModel::checkForUpdate() { rt::fireAndForget(updateFlow(this, &container_)); }

rt::Task<void> FeatureMenuViewModel::updateFlow(QPointer<FeatureMenuViewModel> self, rt::ProviderContainer* c) {
  // Held while the check runs: nothing else watches the update state.
  auto hold = c->hold(appUpdateProvider);
  auto updater = c->notifier(appUpdateProvider);
  auto check = updater->checkNow();
  const auto info = co_await check;
  // What follows only informs the user, so the flow ends here if the page is gone.
  if (!self) co_return;
  auto& scope = ViewScope::current();
  if (!info || !info->hasUpdate) {
    scope.snackBars().show(QStringLiteral("已是最新版本"), kUpToDateDuration);
    co_return;
  }
  auto dialog = scope.dialogs().show(updateDialogRequest(*info));
  // Waiting here also keeps hold alive until the dialog is answered, so the update state outlasts
  // the check itself.
  co_await dialog;
}

void FeatureMenuViewModel::logout() { rt::fireAndForget(logoutFlow(this, &container_)); }

rt::Task<void> FeatureMenuViewModel::logoutFlow(QPointer<FeatureMenuViewModel> self, rt::ProviderContainer* c) {
  DialogRequest ask;
  ask.title = QStringLiteral("退出登录");
  ask.message = QStringLiteral("确定要退出当前账号吗？");
  // The answer's action is compared with a position in this list: 0 is cancel, 1 is confirm.
  // Reordering the entries changes what logs the user out.
  ask.actions = {QStringLiteral("取消"), QStringLiteral("确定")};
  ask.component = QStringLiteral("LogoutDialog");
  auto& scope = ViewScope::current();
  auto asking = scope.dialogs().show(std::move(ask));
  const DialogAnswer answer = co_await asking;
  if (!self || answer.action != 1) co_return;
  // From here on only the container is used, so a confirmed log-out goes on even if the page
  // closes. The VPN stop is awaited before the sign-out; if it throws, the sign-out does not run.
  auto abort = abortVpnConnection(c);
  co_await abort;
  auto auth = c->notifier(authProvider);
  auto leave = auth->logoutServer();
  // An empty result means success; otherwise it holds the text to show.
  const auto failure = co_await leave;
  if (!failure) {
    appRouter().go(QStringLiteral("/login"));
    co_return;
  }
  // Success navigates with or without the page, but a failure message needs the page's view scope.
  if (self) ViewScope::current().snackBars().show(*failure);
}

}  // namespace app
