/*
 * Exercises the rule that decides when a reminder about an expiring VIP subscription is produced
 * and what it says. A table runs level and expiry text against one fixed moment, and a second test
 * examines the fields of a produced reminder. Small helpers write the same offset from that moment
 * as milliseconds, seconds or local date text.
 */
#include <gtest/gtest.h>

#include "app/features/home/bulletins/vip_expiry_reminder.h"

using app::BulletinUser;
using app::vipExpiryReminder;

namespace {
const QDateTime kNow = QDateTime(QDate(2026, 3, 10), QTime(12, 0), Qt::LocalTime);
constexpr qint64 kDay = 86'400'000;

BulletinUser user(std::optional<int> level, std::optional<QString> expiry) {
  return BulletinUser{.id = QStringLiteral("7"), .vipLevel = level, .vipExpireAt = std::move(expiry)};
}
QString inMs(qint64 ms) { return QString::number(kNow.toMSecsSinceEpoch() + ms); }
// kNow is a whole second, so dividing by 1000 loses nothing and gives the same instant as inMs for
// the same offset.
QString inSecs(qint64 ms) { return QString::number((kNow.toMSecsSinceEpoch() + ms) / 1000); }
QString isoIn(qint64 ms) { return kNow.addMSecs(ms).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }
}  // namespace

TEST(VipExpiryReminderTest, Window) {
  struct Case {
    const char* name;
    std::optional<int> level;
    std::optional<QString> expiry;
    bool reminder;
  } cases[] = {
      {"level 100, 2 days", 100, isoIn(2 * kDay), true},
      {"level 99, 2 days", 99, isoIn(2 * kDay), false},
      {"no level", std::nullopt, isoIn(2 * kDay), false},
      {"6 days 23 hours", 200, isoIn(6 * kDay + 23 * 3'600'000), true},
      {"exactly 7 days", 100, isoIn(7 * kDay), false},
      {"in the past", 100, isoIn(-3'600'000), false},
      {"milliseconds, 3 days", 100, inMs(3 * kDay), true},
      {"seconds, 3 days", 100, inSecs(3 * kDay), true},
      {"exactly 10^9 seconds", 100, QStringLiteral("1000000000"), false},
      {"forever", 100, QStringLiteral("forever"), false},
      {"empty", 100, QString(), false},
      {"missing", 100, std::nullopt, false},
  };
  // The upper end is exclusive: 6 days 23 hours gives a reminder, exactly 7 days does not. The
  // 10^9 case lies in the past whether it is read as seconds (2001) or as milliseconds (1970).
  for (const auto& c : cases)
    EXPECT_EQ(vipExpiryReminder(user(c.level, c.expiry), kNow).has_value(), c.reminder) << c.name;
  EXPECT_FALSE(vipExpiryReminder(std::nullopt, kNow).has_value()) << "nobody signed in";
}

TEST(VipExpiryReminderTest, TextUsesTheDateOfTheParsedValue) {
  const auto r = vipExpiryReminder(user(100, QStringLiteral("2026-03-12 08:00:00")), kNow);
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->title, QStringLiteral("VIP到期提醒"));
  EXPECT_EQ(r->content, QStringLiteral("您的VIP将于 2026-03-12 到期"));
  EXPECT_EQ(r->type, app::BulletinType::vipRenewal);
  EXPECT_EQ(r->publishTime, kNow);

  // A zone suffix keeps the date of that zone.
  const auto utc = vipExpiryReminder(user(100, QStringLiteral("2026-03-12T23:30:00Z")), kNow);
  // In a zone ahead of UTC this instant can already be 13 March, so converting to local time first
  // would change the text.
  ASSERT_TRUE(utc.has_value());
  EXPECT_EQ(utc->content, QStringLiteral("您的VIP将于 2026-03-12 到期"));
}
