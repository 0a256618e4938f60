/*
 * Runs the invite page's side of the app: it loads the configured address, supplies the script
 * that installs the bridge, and answers the web view's events. Loading starts in the constructor
 * and sets either an address or an error. From then on currentUrl_, kept up to date by the view's
 * events, decides whether the page may receive the sign-in information or have its messages
 * obeyed. Page messages travel from the shim through the bridge object to handleMessage.
 */
#include "app/features/invite/invite_view_model.h"

#include <QClipboard>
#include <QGuiApplication>

#include "app/core/device/ad_channel.h"
#include "app/core/device/device_info.h"
#include "app/core/network/dio_client_provider.h"
#include "app/core/view/view_scope.h"
#include "app/features/auth/state/auth.h"
#include "app/features/common/web_address.h"
#include "app/features/invite/invite_bridge_handler.h"
#include "app/features/invite/invite_info.h"
#include "app/features/invite/invite_message.h"
#include "app/features/update/app_config.h"
#include "runtime/provider/provider_container.h"
#include "runtime/settings.h"

namespace app {

namespace {

const QString kDefaultBridgeName = QStringLiteral("QingsunBridge");

}  // namespace

InviteViewModel::InviteViewModel(QObject* parent)
    : QObject(parent),
      bridgeName_(rt::Settings::instance().text(QStringLiteral("invite_bridge_name"), kDefaultBridgeName)) {
  // A setting that is present but empty falls back too; the name becomes a property of the page's
  // window and is exposed as constant, so it is settled here.
  if (bridgeName_.isEmpty()) bridgeName_ = kDefaultBridgeName;
  bridge_ = new InviteBridgeHandler([this](const QVariant& message) { handleMessage(message); }, this);
  rt::fireAndForget(load(this));
}

InviteViewModel::~InviteViewModel() = default;

QObject* InviteViewModel::bridge() const { return bridge_; }

// Static with a QPointer because the page may be destroyed while the configuration is awaited; the
// pointer then reads null and nothing is touched.
rt::Task<void> InviteViewModel::load(QPointer<InviteViewModel> self) {
  QString address;
  try {
    auto config = ViewScope::current().container().future(appConfigProvider);
    const auto model = co_await config;
    if (model) address = model->inviteUrl;
  } catch (...) {
    co_return;  // the spinner stays
  }
  // Without an address the state stays as constructed, still loading.
  if (!self || address.trimmed().isEmpty()) co_return;
  if (!isAllowedWebAddress(address)) {
    self->errorText_ = QStringLiteral("链接无效");
  } else {
    self->inviteUrl_ = QUrl(address.trimmed());
    self->isLoading_ = true;
    self->errorText_.reset();
  }
  emit self->changed();
}

// Messages posted before the channel is ready wait in a list and are delivered in order once the
// handler is found; without a handler they are dropped. An existing bridge ends the script early,
// because the property is fixed and cannot be defined twice. Both values go into a single arg
// call, so a %2 inside the name is not taken for a placeholder.
QString InviteViewModel::shimSource() const {
  if (!inviteUrl_) return {};
  // The page object offers postMessage only; it reaches the app's handler
  // through the web channel once that is ready.
  return QStringLiteral(R"JS((function () {
  var name = %1;
  if (window.location.origin !== %2) return;
  var existing = window[name];
  if (existing && typeof existing.postMessage === "function") return;
  var handler = null;
  var waiting = [];
  if (typeof qt === "object" && qt && qt.webChannelTransport && typeof QWebChannel === "function") {
    new QWebChannel(qt.webChannelTransport, function (channel) {
      handler = channel.objects[name] || null;
      var pending = waiting;
      waiting = null;
      if (handler) pending.forEach(function (m) { handler.postMessage(m); });
    });
  } else {
    waiting = null;
  }
  var bridge = Object.freeze({
    postMessage: function (message) {
      if (handler) handler.postMessage(message);
      else if (waiting) waiting.push(message);
    }
  });
  Object.defineProperty(window, name, { value: bridge, writable: false, configurable: false });
})();)JS")
      .arg(scriptText(bridgeName_), scriptText(webOriginText(*inviteUrl_)));
}

// False until an address is loaded, so early messages are ignored.
bool InviteViewModel::onInviteOrigin() const { return inviteUrl_ && isSameWebOrigin(currentUrl_, *inviteUrl_); }

void InviteViewModel::pageUrlChanged(const QUrl& url) { currentUrl_ = url; }

void InviteViewModel::pageFinished(const QUrl& url) {
  // Must come before the origin check below, which reads it.
  currentUrl_ = url;
  if (isLoading_) {
    isLoading_ = false;
    emit changed();
  }
  if (!onInviteOrigin() || !inviteUrl_) return;
  try {
    auto* client = ViewScope::current().container().read(dioClientProvider);
    InviteInfo info;
    info.appKey = client->publicParams().value(QStringLiteral("app_key")).toString();
    const auto& device = DeviceInfo::instance();
    info.deviceId = device.deviceId().value_or(QStringLiteral("default_device_id"));
    info.deviceName = device.deviceName();
    info.adChannel = adChannel().value_or(QString());
    info.token = client->authToken().current();
    // The page can still navigate before the script runs, so the script compares the origin once
    // more.
    emit evaluate(inviteInfoScript(info, inviteUrl_.value()));
  } catch (...) {
    // Handing over is best effort.
  }
}

// A set error also makes showPage false, which takes the page off view.
void InviteViewModel::pageFailed(const QString& description) {
  errorText_ = description.isEmpty() ? QStringLiteral("加载失败") : description;
  emit changed();
}

void InviteViewModel::handleMessage(const QVariant& message) {
  if (!onInviteOrigin()) return;
  const auto asked = InviteMessage::parse(message);
  if (asked.refreshUserInfo) {
    auto holder = ViewScope::current().container().notifier(authProvider);
    rt::fireAndForget(holder->refreshUserInfo());
  }
  if (asked.clipboardText) {
    if (auto* clipboard = QGuiApplication::clipboard()) clipboard->setText(*asked.clipboardText);
  }
}

}  // namespace app
