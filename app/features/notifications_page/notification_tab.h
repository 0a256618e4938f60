/*
 * Keeps the selected notifications tab as shared state, which the page's view model listens to and
 * changes through select.
 */
#pragma once

#include "app/features/notifications/notification_model.h"
#include "runtime/provider/provider.h"

namespace app {

// The notifications page's selected tab; each opening starts on official.
class NotificationTab : public rt::Notifier<NotificationCategory> {
 public:
  NotificationCategory build() override { return NotificationCategory::official; }
  void select(NotificationCategory category) {
    // Selecting the current tab again is ignored, so listeners hear of real changes only.
    if (category != state()) setState(category);
  }
};

inline const rt::NotifierProvider<NotificationTab> notificationTabProvider("notificationTabProvider",
                                                                           rt::Lifetime::AutoDispose);

}  // namespace app
