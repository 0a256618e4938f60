/*
 * Hands addresses to the desktop through QDesktopServices, pushes the app's own web page, or fills
 * the clipboard.
 */
#include "app/features/update/url_launcher.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QVariantMap>

#include "app/core/router/app_router.h"

namespace app {

bool UrlLauncher::openExternal(const QUrl& url) { return QDesktopServices::openUrl(url); }

bool UrlLauncher::openDefault(const QUrl& url) { return QDesktopServices::openUrl(url); }

rt::Task<bool> UrlLauncher::openInApp(QString url) {
  QVariantMap page;
  page.insert(QStringLiteral("title"), QString());
  page.insert(QStringLiteral("url"), url);
  // The push is a named task that is then moved into co_await, as in AppUpdate::checkNow.
  auto push = appRouter().pushAsync(QStringLiteral("/webview"), page);
  co_return co_await std::move(push);
}

void UrlLauncher::copyToClipboard(const QString& text) {
  if (auto* clipboard = QGuiApplication::clipboard()) clipboard->setText(text);
}

}  // namespace app
