#pragma once

#include <QList>

#include "app/features/notifications/notification_model.h"
#include "runtime/provider/provider.h"

namespace app {

// The notifications behind the unread dots of the home bell and the
// profile menu; rebuilt from the built-in entries whenever it is used anew.
class NotificationList : public rt::Notifier<QList<NotificationModel>> {
 public:
  QList<NotificationModel> build() override;

  void markAllAsRead();

  // The built-in entries, with times relative to `now`.
  static QList<NotificationModel> _getMockNotifications(const QDateTime& now);
};

inline const rt::NotifierProvider<NotificationList> notificationListProvider("notificationListProvider",
                                                                             rt::Lifetime::AutoDispose);

// How many entries are unread; the dots watch only this.
inline const rt::Provider<int> notificationUnreadCountProvider(
    "notificationUnreadCountProvider",
    [](rt::Ref& ref) {
      int n = 0;
      for (const auto& m : ref.watch(notificationListProvider))
        if (!m.isRead) ++n;
      return n;
    },
    rt::Lifetime::AutoDispose);

}  // namespace app
