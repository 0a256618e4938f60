/*
 * Decides whether a membership ends soon enough for a reminder and writes that bulletin. Missing
 * data, a low level, an unreadable date or a past one each end the check with none.
 */
#include "app/features/home/bulletins/vip_expiry_reminder.h"

namespace app {

std::optional<QDateTime> parseVipExpiry(const QString& text) {
  if (auto iso = parseIsoDateTime(text)) return iso;
  bool ok = false;
  const qlonglong n = text.toLongLong(&ok);
  if (!ok) return std::nullopt;
  // The size tells the unit: 1700000000000 is read as milliseconds and 1700000000 as seconds, both
  // the same instant.
  if (n > 1'000'000'000'000LL) return QDateTime::fromMSecsSinceEpoch(n);
  if (n > 1'000'000'000LL) return QDateTime::fromSecsSinceEpoch(n);
  return std::nullopt;
}

std::optional<BulletinItem> vipExpiryReminder(const std::optional<BulletinUser>& user, const QDateTime& now) {
  if (!user || !user->vipExpireAt || user->vipExpireAt->isEmpty()) return std::nullopt;
  if (user->vipLevel.value_or(0) < 100) return std::nullopt;
  const auto expiry = parseVipExpiry(*user->vipExpireAt);
  if (!expiry || *expiry <= now) return std::nullopt;
  const qint64 ms = now.msecsTo(*expiry);
  // The division drops the part day: 6 days and 23 hours count as 6 and are shown, exactly 7 days
  // are not.
  const qint64 days = ms < 0 ? 0 : ms / 86'400'000;
  if (days > 6) return std::nullopt;
  return BulletinItem{
      .title = QStringLiteral("VIP到期提醒"),
      .content = QStringLiteral("您的VIP将于 ") + expiry->date().toString(QStringLiteral("yyyy-MM-dd")) +
                 QStringLiteral(" 到期"),
      .publishTime = now,
      .type = BulletinType::vipRenewal,
  };
}

}  // namespace app
