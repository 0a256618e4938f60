#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QObject>
#include <QString>
#include <optional>
#include <vector>

#include "app/core/view/page_guard.h"
#include "app/features/connect/state/vpn_state.h"
#include "proxy_core/features/connection/model/connection_status.h"
#include "runtime/async_value.h"
#include "runtime/subscription.h"
#include "runtime/task.h"

namespace rt {
class ProviderContainer;
}

namespace app {

// The home tab: the header's status and bell, the connect button, the mode
// selector, and the page's two start-up tasks and status mirror. The
// current-node card and the banner have view models of their own.
class HomeViewModel : public QObject {
  Q_OBJECT
  QML_ELEMENT

  // Header.
  Q_PROPERTY(bool coreConnected READ coreConnected NOTIFY coreChanged)
  Q_PROPERTY(QString headerStatusText READ headerStatusText NOTIFY coreChanged)
  Q_PROPERTY(bool hasUnread READ hasUnread NOTIFY unreadChanged)

  // Connect button.
  Q_PROPERTY(QString buttonLabel READ buttonLabel NOTIFY vpnChanged)
  Q_PROPERTY(QString buttonDescription READ buttonDescription NOTIFY vpnChanged)
  Q_PROPERTY(QString buttonIcon READ buttonIcon NOTIFY vpnChanged)
  Q_PROPERTY(QColor statusColor READ statusColor NOTIFY vpnChanged)
  Q_PROPERTY(QColor gradientStart READ gradientStart NOTIFY vpnChanged)
  Q_PROPERTY(QColor gradientEnd READ gradientEnd NOTIFY vpnChanged)
  Q_PROPERTY(bool spinning READ spinning NOTIFY vpnChanged)
  Q_PROPERTY(bool pulsing READ pulsing NOTIFY vpnChanged)
  Q_PROPERTY(bool buttonEnabled READ buttonEnabled NOTIFY vpnChanged)
  Q_PROPERTY(QString connectionTime READ connectionTime NOTIFY vpnChanged)

  // Mode selector: 0 fast, 1 secure.
  Q_PROPERTY(int mode READ mode NOTIFY vpnChanged)
  Q_PROPERTY(bool fastSelectable READ fastSelectable NOTIFY vpnChanged)
  Q_PROPERTY(bool secureSelectable READ secureSelectable NOTIFY vpnChanged)

 public:
  explicit HomeViewModel(QObject* parent = nullptr);
  ~HomeViewModel() override;

  bool coreConnected() const { return coreConnected_; }
  QString headerStatusText() const;
  bool hasUnread() const { return hasUnread_; }

  QString buttonLabel() const;
  QString buttonDescription() const;
  QString buttonIcon() const;
  QColor statusColor() const;
  QColor gradientStart() const;
  QColor gradientEnd() const;
  bool spinning() const;
  bool pulsing() const { return vpn_.status == VpnStatus::connected; }
  bool buttonEnabled() const;
  QString connectionTime() const { return vpn_.connectionTime; }

  int mode() const { return static_cast<int>(vpn_.mode); }
  bool fastSelectable() const { return modeSelectable(VpnMode::fast); }
  bool secureSelectable() const { return modeSelectable(VpnMode::secure); }

  // The connect button; ignored unless connected or disconnected.
  Q_INVOKABLE void pressConnect();
  // A mode card (0 fast, 1 secure).
  Q_INVOKABLE void pressMode(int mode);
  // The bell: everything read, then the notifications page.
  Q_INVOKABLE void pressBell();

  // The press handler, awaited by tests.
  rt::Task<void> onConnectTap();
  // The start-up tasks, once per page.
  rt::Task<void> checkForUpdate();
  rt::Task<void> chooseAutomaticRegion();

 signals:
  void coreChanged();
  void unreadChanged();
  void vpnChanged();

 private:
  bool modeSelectable(VpnMode mode) const;
  void setVpn(const VpnState& state);
  void followCore(const rt::AsyncValue<proxy_core::ConnectionStatus>& status);

  rt::ProviderContainer& container_;
  std::vector<rt::Subscription> subscriptions_;
  VpnState vpn_;
  bool coreConnected_ = false;
  bool hasUnread_ = false;
  bool busy_ = false;
};

}  // namespace app
