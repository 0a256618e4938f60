/*
 * Turns shared connection state into the properties of the home page and passes its presses on to
 * the connect flow. The constructor takes first values from the page scope's container and
 * subscribes to later ones; a listener updates a cached field and emits the matching signal only
 * when the value really changes. Two sources stay apart: vpn_ and busy_ drive the button and the
 * mode cards, while coreConnected_ drives the header. Presses check the same predicates that QML
 * reads for enabling, then start coroutines nobody waits for. Coroutines that use the page after
 * an await check a guard first.
 */
#include "app/features/home/home_screen/home_view_model.h"

#include <QTimer>

#include "app/core/router/app_router.h"
#include "app/core/view/dialog_host.h"
#include "app/core/view/view_scope.h"
#include "app/features/connect/flow/vpn_connection_busy.h"
#include "app/features/connect/flow/vpn_connection_provider.h"
#include "app/features/connect/state/status_mirror.h"
#include "app/features/connect/state/vpn_state_notifier.h"
#include "app/features/home/home_screen/connection_button_look.h"
#include "app/features/nodes/region/region_actions.h"
#include "app/features/nodes/region/saved_region.h"
#include "app/features/notifications/notification_list.h"
#include "app/features/update/app_update.h"
#include "app/features/update/update_dialog_request.h"
#include "proxy_core/features/connection/notifier/config_option_notifier.h"
#include "proxy_core/features/connection/notifier/connection_notifier.h"
#include "runtime/provider/provider_container.h"

namespace app {

using proxy_core::ConnectionStatus;

HomeViewModel::HomeViewModel(QObject* parent) : QObject(parent), container_(ViewScope::current().container()) {
  auto& c = container_;
  // The field is filled directly and without a signal: nothing can be connected to this object's
  // signals while it is still being constructed.
  vpn_ = c.read(vpnStateProvider);
  subscriptions_.push_back(c.listen(vpnStateProvider, [this](auto, const VpnState& s) { setVpn(s); }));
  subscriptions_.push_back(c.listen(
      vpnConnectionBusyProvider,
      [this](auto, bool busy) {
        if (busy_ == busy) return;
        busy_ = busy;
        emit vpnChanged();
      },
      true));
  // VpnState follows the proxy core through the mirror; the page shows both.
  c.read(vpnStateMirrorProvider);
  subscriptions_.push_back(c.listen(proxy_core::connectionNotifierProvider,
                                    [this](auto, const rt::AsyncValue<ConnectionStatus>& s) { followCore(s); }));
  // Same path as the listener, so the header starts from the core's present status instead of
  // waiting for its next change.
  followCore(c.read(proxy_core::connectionNotifierProvider));
  subscriptions_.push_back(c.listen(
      notificationUnreadCountProvider,
      [this](auto, int n) {
        // The count is reduced to a flag: going from 2 unread to 3 emits nothing, going from 1 to
        // 0 does.
        if (hasUnread_ == (n > 0)) return;
        hasUnread_ = n > 0;
        emit unreadChanged();
      },
      true));
  // Held for the page's life: the press reads them, the flow must outlive a press.
  subscriptions_.push_back(c.hold(proxy_core::configOptionNotifierProvider));
  subscriptions_.push_back(c.hold(vpnConnectionProviderProvider));

  // The zero timer puts both tasks off until the event loop runs again, after construction is
  // over. With this as its context the timer is dropped if the page is destroyed first.
  QTimer::singleShot(0, this, [this] {
    rt::fireAndForget(checkForUpdate());
    rt::fireAndForget(chooseAutomaticRegion());
  });
}

HomeViewModel::~HomeViewModel() = default;

// A status without a value, such as one still loading, counts as not connected.
void HomeViewModel::followCore(const rt::AsyncValue<ConnectionStatus>& status) {
  const auto* value = status.valueOrNull();
  const bool connected = value && value->isConnected();
  if (connected != coreConnected_) {
    coreConnected_ = connected;
    emit coreChanged();
  }
}

void HomeViewModel::setVpn(const VpnState& s) {
  if (vpn_ == s) return;
  vpn_ = s;
  emit vpnChanged();
}

QString HomeViewModel::headerStatusText() const {
  return coreConnected_ ? QStringLiteral("已连接") : QStringLiteral("未连接");
}

// The look is worked out anew on each read, so it cannot lag behind vpn_. Only the texts and the
// icon are given the connection time; colours, spinning and press acceptance depend on the status
// alone.
QString HomeViewModel::buttonLabel() const { return connectionButtonLook(vpn_.status, vpn_.connectionTime).label; }
QString HomeViewModel::buttonDescription() const {
  return connectionButtonLook(vpn_.status, vpn_.connectionTime).description;
}
QString HomeViewModel::buttonIcon() const { return connectionButtonLook(vpn_.status, vpn_.connectionTime).icon; }
QColor HomeViewModel::statusColor() const { return connectionButtonLook(vpn_.status, {}).statusColor; }
QColor HomeViewModel::gradientStart() const { return connectionButtonLook(vpn_.status, {}).gradientStart; }
QColor HomeViewModel::gradientEnd() const { return connectionButtonLook(vpn_.status, {}).gradientEnd; }
bool HomeViewModel::spinning() const { return connectionButtonLook(vpn_.status, {}).spinning; }
bool HomeViewModel::buttonEnabled() const { return connectionButtonLook(vpn_.status, {}).acceptsPress && !busy_; }

// While connected in fast mode and not busy, secure is selectable and fast is not; during a
// transition neither is.
bool HomeViewModel::modeSelectable(VpnMode mode) const {
  const bool settled = vpn_.status == VpnStatus::connected || vpn_.status == VpnStatus::disconnected;
  return settled && !busy_ && mode != vpn_.mode;
}

void HomeViewModel::pressConnect() {
  if (!buttonEnabled()) return;
  rt::fireAndForget(onConnectTap());
}

void HomeViewModel::pressMode(int mode) {
  // The number comes from QML, so the range is checked before the cast: -1 or 2 is ignored.
  if (mode < 0 || mode > 1) return;
  const auto m = static_cast<VpnMode>(mode);
  if (!modeSelectable(m)) return;
  rt::fireAndForget(container_.notifier(vpnConnectionProviderProvider)->switchModeAndReconnect(m));
}

void HomeViewModel::pressBell() {
  container_.notifier(notificationListProvider)->markAllAsRead();
  appRouter().push(QStringLiteral("/notifications"));
}

rt::Task<void> HomeViewModel::onConnectTap() {
  auto* c = &container_;
  // Options that have no value yet count as unchanged; the pointer is tested before it is read.
  const auto flag = c->read(proxy_core::configOptionNotifierProvider);
  const bool optionsChanged = flag.valueOrNull() && *flag.valueOrNull();
  auto flow = c->notifier(vpnConnectionProviderProvider);
  auto press = flow->press(optionsChanged);
  co_await press;
}

rt::Task<void> HomeViewModel::checkForUpdate() {
  PageGuard guard(this);
  auto* c = &container_;
  // Held while the check runs: nothing else watches the update state.
  auto hold = c->hold(appUpdateProvider);
  auto updater = c->notifier(appUpdateProvider);
  // The page may be destroyed during this wait, so the guard is tested first afterwards. No
  // answer, or one without an update, opens no dialog.
  const auto info = co_await updater->checkNow();
  if (!guard || !info || !info->hasUpdate) co_return;
  ViewScope::current().dialogs().open(updateDialogRequest(*info));
}

rt::Task<void> HomeViewModel::chooseAutomaticRegion() {
  PageGuard guard(this);
  auto* c = &container_;
  const auto uid = co_await c->future(savedRegionUidProvider);
  if (!guard) co_return;
  // A saved region is left alone; only a missing or empty uid leads to the automatic choice.
  if (uid && !uid->isEmpty()) co_return;
  const auto select = c->read(selectAutoRegionProvider);
  co_await select();
}

}  // namespace app
