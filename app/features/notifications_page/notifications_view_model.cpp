/*
 * Mirrors the tab and bulletin providers into properties for QML. Control runs one way: selectTab
 * changes the provider, and the listener then updates the field and signals. The bulletin listener
 * turns one asynchronous value into the loading, error and empty properties plus the card model.
 */
#include "app/features/notifications_page/notifications_view_model.h"

#include "app/core/view/view_scope.h"
#include "app/features/notifications_page/notification_tab.h"
#include "app/features/notifications_page/official_bulletin_list.h"
#include "runtime/provider/provider.h"

namespace app {

NotificationsViewModel::NotificationsViewModel(QObject* parent) : QObject(parent) {
  auto& c = ViewScope::current().container();
  tabSub_ = c.listen(
      notificationTabProvider,
      [this](const auto*, const NotificationCategory& next) {
        const int index = next == NotificationCategory::official ? 0 : 1;
        if (index == tab_) return;
        tab_ = index;
        emit tabChanged();
      },
      true);
  // Comes before the listener below, so that a failure left from an earlier opening is dropped
  // before this page subscribes.
  retryFailedOfficialBulletins(c);
  bulletinSub_ = c.listen(
      officialBulletinListProvider,
      [this](const auto*, const rt::AsyncValue<QList<BulletinItem>>& next) {
        const bool loading = next.isLoading();
        const QString error = next.hasError() ? QStringLiteral("Exception: ") + next.errorText() : QString();
        const QList<BulletinItem> list = next.hasData() ? *next.valueOrNull() : QList<BulletinItem>{};
        // True only for an answer that arrived without bulletins; while there is no data it stays
        // false.
        const bool empty = next.hasData() && list.isEmpty();
        bulletins_.setItems(list);
        // The list is not compared here, because the card model announces its own changes.
        if (loading == loading_ && error == errorText_ && empty == empty_) return;
        loading_ = loading;
        errorText_ = error;
        empty_ = empty;
        emit bulletinsChanged();
      },
      true);
}

void NotificationsViewModel::selectTab(int index) {
  // Index 0 is the official tab; any other number selects the personal one.
  ViewScope::current()
      .container()
      .notifier(notificationTabProvider)
      ->select(index == 0 ? NotificationCategory::official : NotificationCategory::personal);
}

}  // namespace app
