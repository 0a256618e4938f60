#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>

#include "runtime/clock.h"
#include "runtime/subscription.h"
#include "runtime/task.h"

namespace rt {
class ProviderContainer;
}

namespace app {

// The profile menu: where each row leads, the unread dot of "消息通知",
// the update check and the log-out.
class FeatureMenuViewModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool hasUnread READ hasUnread NOTIFY hasUnreadChanged)

 public:
  static constexpr rt::Millis kUpToDateDuration{4000};

  explicit FeatureMenuViewModel(QObject* parent = nullptr);

  bool hasUnread() const { return hasUnread_; }

  Q_INVOKABLE void openInvite();
  Q_INVOKABLE void openOrders();
  Q_INVOKABLE void openTutorial();
  // Marks every notification read first.
  Q_INVOKABLE void openNotifications();
  Q_INVOKABLE void openDevices();
  Q_INVOKABLE void openCustomerService();
  Q_INVOKABLE void openFeedback();
  Q_INVOKABLE void checkForUpdate();
  Q_INVOKABLE void openAbout();
  // Asks first; then stops the VPN, signs out on the server and goes to
  // the log-in page.
  Q_INVOKABLE void logout();
  Q_INVOKABLE void openAccountDeletion();

 signals:
  void hasUnreadChanged();

 private:
  static rt::Task<void> updateFlow(QPointer<FeatureMenuViewModel> self, rt::ProviderContainer* c);
  static rt::Task<void> logoutFlow(QPointer<FeatureMenuViewModel> self, rt::ProviderContainer* c);
  static void push(const QString& path);

  rt::ProviderContainer& container_;
  rt::Subscription unreadSub_;
  bool hasUnread_ = false;
};

}  // namespace app
