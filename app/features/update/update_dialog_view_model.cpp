/*
 * Takes a download address from QML and tries one way of opening it after another, stopping at the
 * first that reports success. A notice appears only when the address is refused or when every way
 * failed and the link was copied.
 */
#include "app/features/update/update_dialog_view_model.h"

#include "app/core/view/page_guard.h"
#include "app/core/view/snack_bar_host.h"
#include "app/core/view/view_scope.h"
#include "app/features/common/web_address.h"
#include "app/features/update/url_launcher.h"
#include "runtime/provider/provider_container.h"

namespace app {

namespace {
constexpr rt::Millis kNoticeDuration{4000};
}

UpdateDialogViewModel::UpdateDialogViewModel(QObject* parent) : QObject(parent) {}

void UpdateDialogViewModel::setDownloadUrl(const QString& url) {
  // An unchanged address emits no signal.
  if (url == downloadUrl_) return;
  downloadUrl_ = url;
  emit downloadUrlChanged();
}

void UpdateDialogViewModel::openDownload() { rt::fireAndForget(_openUrl(downloadUrl_)); }

rt::Task<void> UpdateDialogViewModel::_openUrl(QString address) {
  PageGuard guard(this);
  auto& scope = ViewScope::current();
  const QUrl url(address, QUrl::StrictMode);
  // The address comes from the server: only https (or http to this machine).
  if (!isAllowedWebAddress(url)) {
    scope.snackBars().show(QStringLiteral("更新链接无效"), kNoticeDuration);
    co_return;
  }
  const auto launcher = scope.container().read(urlLauncherProvider);
  if (launcher->openExternal(url) || launcher->openDefault(url)) co_return;
  auto inApp = launcher->openInApp(address);
  const bool shown = co_await std::move(inApp);
  if (shown) co_return;
  launcher->copyToClipboard(address);
  // The view model may be gone after the wait for the web view, so the guard is tested and the
  // scope fetched anew.
  if (guard) ViewScope::current().snackBars().show(QStringLiteral("无法打开浏览器，已复制下载链接"), kNoticeDuration);
}

}  // namespace app
