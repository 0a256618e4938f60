/*
 * Keeps the about page's state in step with three providers: the remote configuration, the app
 * info and the package info. Each listener compares before it stores, so a signal goes out only
 * when something shown may have changed. The getters work out the displayed text from the stored
 * fields, while the copy and open actions go back to the raw values, so the "—" placeholder is
 * never copied or opened.
 */
#include "app/features/about/about_view_model.h"

#include "app/core/app_info/app_info_state.h"
#include "app/core/router/app_router.h"
#include "app/core/view/dialog_host.h"
#include "app/core/view/snack_bar_host.h"
#include "app/core/view/view_scope.h"
#include "app/features/about/about_links.h"
#include "app/features/about/package_info_provider.h"
#include "app/features/update/app_config.h"
#include "app/features/update/url_launcher.h"
#include "runtime/settings.h"

namespace app {

namespace {

QString orDash(const QString& text) { return text.isEmpty() ? QStringLiteral("—") : text; }

// Shown until "确定"; nothing waits on the answer.
rt::Task<void> showNotice(DialogRequest request) {
  auto shown = ViewScope::current().dialogs().show(std::move(request));
  co_await shown;
}

}  // namespace

AboutViewModel::AboutViewModel(QObject* parent) : QObject(parent) {
  auto& c = ViewScope::current().container();
  // The listeners capture `this`; the subscriptions are members, so they end together with the
  // object.
  configSub_ = c.listen(
      appConfigProvider,
      [this](const auto*, const rt::AsyncValue<std::optional<AppConfigModel>>& next) { applyConfig(next); }, true);
  appSub_ = c.listen(
      appInfoStateProvider,
      [this](const auto*, const std::optional<AppInfo>& next) {
        if (next == appInfo_) return;
        appInfo_ = next;
        emit appChanged();
      },
      true);
  appInfo_ = c.read(appInfoStateProvider);
  packageSub_ = c.listen(
      packageInfoProvider,
      [this](const auto*, const rt::AsyncValue<proxy_core::PackageInfo>& next) {
        // Loading and failed states keep the text already held; until there is one, versionLine()
        // uses the app info.
        if (!next.hasData()) return;
        const QString text = aboutVersionText(next.valueOrNull()->version, next.valueOrNull()->buildNumber);
        if (text == versionText_) return;
        versionText_ = text;
        emit appChanged();
      },
      true);
}

AboutViewModel::~AboutViewModel() = default;

// Works out the complete new state before comparing, so one signal covers the loading flag, the
// error and the configuration together, and QML never sees a mix of old and new.
void AboutViewModel::applyConfig(const rt::AsyncValue<std::optional<AppConfigModel>>& state) {
  const bool loading = state.isLoading();
  const QString error = state.hasError() ? QStringLiteral("加载失败: ") + state.errorText() : QString();
  AppConfigModel config;
  // There are two levels of absence: the state may hold no data, and the data may itself be an
  // empty optional. Either one leaves the default configuration, whose empty fields the getters
  // replace.
  if (const auto* value = state.hasData() ? state.valueOrNull() : nullptr; value && value->has_value())
    config = value->value();
  if (loading == loading_ && error == errorText_ && config == config_) return;
  loading_ = loading;
  errorText_ = error;
  config_ = std::move(config);
  emit configChanged();
}

QString AboutViewModel::appName() const { return appInfo_ ? appInfo_->appName : QStringLiteral("青隼"); }

// The package's version wins and the app info fills in until it arrives. Version 1.2.0 with build
// 34 reads "版本：V1.2.0 (34)"; with neither source only the label is left.
QString AboutViewModel::versionLine() const {
  QString version = versionText_;
  if (version.isEmpty() && appInfo_) version = aboutVersionText(appInfo_->version, appInfo_->buildNumber);
  return QStringLiteral("版本：") + version;
}

QString AboutViewModel::defaultSite() const { return rt::Settings::instance().text(QStringLiteral("official_site")); }

QString AboutViewModel::customerEmail() const { return orDash(config_.customerEmail); }
QString AboutViewModel::businessEmail() const { return orDash(config_.businessEmail); }

// The configured address comes first, then the default site, and the dash only when both are
// empty.
QString AboutViewModel::officialSite() const {
  return orDash(config_.officialAddress.isEmpty() ? defaultSite() : config_.officialAddress);
}

void AboutViewModel::copyCustomerEmail() { _copyToClipboard(config_.customerEmail); }
void AboutViewModel::copyBusinessEmail() { _copyToClipboard(config_.businessEmail); }

void AboutViewModel::copyOfficialSite() {
  if (!config_.officialAddress.isEmpty()) {
    _copyToClipboard(config_.officialAddress);
    return;
  }
  const QString site = defaultSite();
  _copyToClipboard(site.isEmpty() ? QString() : QStringLiteral("https://") + site);
}

void AboutViewModel::openOfficialSite() {
  // officialSiteUrl() adds a missing scheme itself, so the default site goes in as it is stored.
  // An address it turns down opens nothing.
  const auto url = officialSiteUrl(config_.officialAddress.isEmpty() ? defaultSite() : config_.officialAddress);
  if (!url) return;
  ViewScope::current().container().read(urlLauncherProvider)->openExternal(*url);
}

void AboutViewModel::openAgreement() { _openWeb(config_.agreementUrl, QStringLiteral("用户协议")); }
void AboutViewModel::openPrivacy() { _openWeb(config_.privacyUrl, QStringLiteral("隐私政策")); }

void AboutViewModel::_copyToClipboard(const QString& text) {
  auto& scope = ViewScope::current();
  scope.container().read(urlLauncherProvider)->copyToClipboard(text);
  scope.snackBars().show(QStringLiteral("已复制到剪贴板"), rt::Millis(2000));
}

void AboutViewModel::_openWeb(const QString& address, const QString& title) {
  // An address the web page would refuse counts as none.
  if (const auto page = legalPageAddress(address)) {
    // The trimmed `*page` is passed on, not `address`, so the web page receives exactly the text
    // that was checked.
    appRouter().push(QStringLiteral("/webview"),
                     QVariantMap{{QStringLiteral("title"), title}, {QStringLiteral("url"), *page}});
    return;
  }
  DialogRequest r;
  r.title = title;
  r.message = QStringLiteral("链接为空，稍后重试");
  r.actions = {QStringLiteral("确定")};
  r.component = QStringLiteral("EmptyLinkDialog");
  // The request moves into the coroutine, so it outlives this method while the dialog is open.
  rt::fireAndForget(showNotice(std::move(r)));
}

}  // namespace app
