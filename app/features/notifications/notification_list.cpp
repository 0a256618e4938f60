/*
 * Supplies a fixed set of notifications and lets them all be marked as read in memory. Nothing is
 * written to storage, so a rebuild brings back the original flags.
 */
#include "app/features/notifications/notification_list.h"

namespace app {

QList<NotificationModel> NotificationList::build() {
  // Takes the time from the provider's clock, so the ages of the entries follow that clock.
  return _getMockNotifications(QDateTime::fromMSecsSinceEpoch(ref().clock().epochMillis()));
}

void NotificationList::markAllAsRead() {
  auto list = state();
  // Works on a copy and publishes it once, so watchers see one change: the unread count goes from
  // 2 to 0.
  for (auto& m : list) m = m.copyWith(true);
  setState(std::move(list));
}

QList<NotificationModel> NotificationList::_getMockNotifications(const QDateTime& now) {
  using T = NotificationType;
  using C = NotificationCategory;
  // Values are given by position and must follow the field order of NotificationModel. At 10:00
  // the first entry is dated 07:00 the same day, and the second 10:00 the day before.
  return {
      {QStringLiteral("1"), QStringLiteral("系统维护通知"),
       QStringLiteral(
           "尊敬的用户，我们将于5月15日凌晨2:00-4:00进行系统维护，届时部分服务可能暂时不可用，请提前做好安排。"),
       T::announcement, C::official, now.addSecs(-3LL * 3600), false, QStringLiteral("查看详情"), std::nullopt},
      {QStringLiteral("2"), QStringLiteral("新增节点公告"),
       QStringLiteral("我们新增了英国、德国高速节点，现在SVIP会员可以畅享更多地区的高速连接。"), T::announcement,
       C::official, now.addDays(-1), true, QStringLiteral("查看详情"), std::nullopt},
      {QStringLiteral("3"), QStringLiteral("客服回复"),
       QStringLiteral("关于您提交的充值未到账问题，我们已经为您处理完毕，请查看您的账户余额是否已更新。"), T::message,
       C::personal, now.addDays(-2), false, QStringLiteral("回复"), std::nullopt},
      {QStringLiteral("4"), QStringLiteral("会员特权更新"),
       QStringLiteral(
           "尊敬的用户，我们更新了会员权益，现在SVIP会员可以同时在5台设备上使用服务，详情请查看会员权益说明。"),
       T::system, C::official, now.addDays(-3), true, std::nullopt, std::nullopt},
  };
}

}  // namespace app
