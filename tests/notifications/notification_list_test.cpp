/*
 * Checks the built-in notification entries, the unread count derived from them, marking all as
 * read, and the JSON and text forms. The list and the count are read through a provider container,
 * so a change made by the list's notifier reaches listeners of the count.
 */
#include <gtest/gtest.h>

#include "app/features/notifications/notification_list.h"
#include "runtime/provider/provider_container.h"
#include "support/event_loop.h"
#include "support/fake_clock.h"

using app::NotificationModel;

TEST(NotificationListTest, FourBuiltInEntriesTwoUnread) {
  testing_support::FakeClock clock;
  // The container gets the fake clock, so entry times can be compared exactly: the first is three
  // hours before its present time, the last three days.
  rt::ProviderContainer container({}, &clock);
  const auto list = container.read(app::notificationListProvider);
  ASSERT_EQ(list.size(), 4);
  QStringList ids;
  for (const auto& m : list) ids << m.id;
  EXPECT_EQ(ids, (QStringList{"1", "2", "3", "4"}));
  const auto now = QDateTime::fromMSecsSinceEpoch(clock.epochMillis());
  EXPECT_EQ(list[0].title, QStringLiteral("系统维护通知"));
  EXPECT_EQ(list[0].time, now.addSecs(-3 * 3600));
  EXPECT_EQ(list[2].category, app::NotificationCategory::personal);
  EXPECT_EQ(list[2].actionText, QStringLiteral("回复"));
  EXPECT_EQ(list[3].time, now.addDays(-3));
  EXPECT_FALSE(list[3].actionText.has_value());
  for (const auto& m : list) EXPECT_FALSE(m.actionUrl.has_value());
  EXPECT_EQ(container.read(app::notificationUnreadCountProvider), 2);
}

TEST(NotificationListTest, MarkAllAsReadKeepsOrderAndOtherFieldsAndComesBackWhenRebuilt) {
  rt::ProviderContainer container;
  int count = -1;
  // The last argument makes the listener run at once, which is why count is 2 before anything
  // changes. The subscription also keeps the providers in use until it is cancelled.
  auto sub = container.listen(
      app::notificationUnreadCountProvider, [&](auto, int n) { count = n; }, true);
  const auto before = container.read(app::notificationListProvider);
  EXPECT_EQ(count, 2);

  container.notifier(app::notificationListProvider)->markAllAsRead();
  EXPECT_EQ(count, 0);
  const auto after = container.read(app::notificationListProvider);
  ASSERT_EQ(after.size(), before.size());
  for (qsizetype i = 0; i < before.size(); ++i) {
    EXPECT_TRUE(after[i].isRead);
    // Comparing with a copy that differs only in the read flag proves that the other fields and
    // the order stayed as they were.
    EXPECT_EQ(after[i], before[i].copyWith(true));
  }

  // Nothing watches it any more: the next use starts from the built-in entries.
  sub.cancel();
  // Lets pending work of the container run before the next read; the four entries then start over
  // with two unread.
  testing_support::drainEvents();
  EXPECT_EQ(container.read(app::notificationUnreadCountProvider), 2);
}

TEST(NotificationModelTest, JsonRoundTripAndTextForm) {
  const auto list = app::NotificationList::_getMockNotifications(QDateTime::fromMSecsSinceEpoch(1'700'000'000'000));
  for (const auto& m : list) EXPECT_EQ(NotificationModel::fromJson(m.toJson()), m);
  const auto j = list[3].toJson();
  EXPECT_EQ(j["type"], "system");
  EXPECT_EQ(j["category"], "official");
  // A missing action text is written as an explicit null rather than left out.
  EXPECT_TRUE(j["actionText"].is_null());
  EXPECT_TRUE(list[3].toString().startsWith(QStringLiteral("NotificationModel(id: 4, title: 会员特权更新")));
  EXPECT_TRUE(list[3].toString().endsWith(QStringLiteral("isRead: true, actionText: null, actionUrl: null)")));
}
