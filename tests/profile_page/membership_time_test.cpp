// The membership views derived from the user record: the expiry parser,
// the tiers, the free membership's end and the remaining-time text.
#include <gtest/gtest.h>

#include <QTimeZone>

#include "app/features/auth/state/auth.h"
#include "app/features/profile/providers/checkin_provider.h"
#include "proxy_core/core/preferences/shared_preferences_provider.h"
#include "runtime/provider/provider_container.h"
#include "support/event_loop.h"
#include "support/fake_clock.h"

using app::User;

namespace {

// ctest runs this binary with TZ=Asia/Shanghai, so local time is UTC+8 and
// a text that names another zone differs from a local reading.
const QDateTime kNow(QDate(2026, 12, 19), QTime(10, 0), Qt::LocalTime);

// Builds a user who differs from another only in level and expiry; the fields not named here keep
// their defaults. A missing level or expiry is std::nullopt, which the tests keep apart from level
// 0 and from an empty text.
User member(std::optional<qint64> level, std::optional<QString> expiry) {
  User u;
  u.id = QStringLiteral("7");
  u.vipLevel = level;
  u.vipExpireAt = std::move(expiry);
  return u;
}

// Writes a moment relative to kNow the way an unzoned server time looks: local time, whole
// seconds, no offset. isoIn(3600) is "2026-12-19T11:00:00". The text leads back to the same
// instant because kNow has no milliseconds and the parser reads unzoned text as local.
QString isoIn(qint64 seconds) { return kNow.addSecs(seconds).toString(Qt::ISODate); }

TEST(ParseExpire, ReadsDateTimesAndEpochNumbersAsLocalTime) {
  // Stops the test at once in a wrong zone. Where local time is UTC, a parser that ignored "Z"
  // would still pass the rows below.
  ASSERT_EQ(QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC).toLocalTime().time(), QTime(8, 0))
      << "the test needs TZ=Asia/Shanghai";
  // The two limits between the ways to read a number. Both are exclusive from below: 1000000000
  // itself is no date, one more is seconds and gets multiplied by 1000, 1000000000000 is still
  // seconds, and one more is taken as milliseconds unchanged.
  const qint64 s9 = 1'000'000'000;
  const qint64 s12 = 1'000'000'000'000;
  struct Case {
    const char* text;
    std::optional<qint64> epochMs;  // none: no date
  } cases[] = {
      {"", std::nullopt},
      {"2026-12-19 18:30:00", QDateTime(QDate(2026, 12, 19), QTime(18, 30), Qt::LocalTime).toMSecsSinceEpoch()},
      {"2026-12-19T18:30:00", QDateTime(QDate(2026, 12, 19), QTime(18, 30), Qt::LocalTime).toMSecsSinceEpoch()},
      {"2026-12-19T18:30:00.250",
       QDateTime(QDate(2026, 12, 19), QTime(18, 30, 0, 250), Qt::LocalTime).toMSecsSinceEpoch()},
      {"2026-12-19T10:30:00Z", QDateTime(QDate(2026, 12, 19), QTime(10, 30), Qt::UTC).toMSecsSinceEpoch()},
      {"2026-12-19 10:30:00+00:00", QDateTime(QDate(2026, 12, 19), QTime(10, 30), Qt::UTC).toMSecsSinceEpoch()},
      {"2026-12-19T12:30:00+02:00", QDateTime(QDate(2026, 12, 19), QTime(10, 30), Qt::UTC).toMSecsSinceEpoch()},
      {"1000000001", (s9 + 1) * 1000},
      {"1000000000", std::nullopt},
      {"999", std::nullopt},
      {"1000000000000", s12 * 1000},
      {"1000000000001", s12 + 1},
      {"99999999999999999", std::nullopt},  // beyond what a date-time holds
      {"soon", std::nullopt},
      {"forever", std::nullopt},
  };
  for (const auto& c : cases) {
    const auto parsed = app::_parseExpire(QString::fromUtf8(c.text));
    // Presence is compared first, so that the skip on the next line covers the rows without a date
    // and neither optional is read while empty.
    ASSERT_EQ(parsed.has_value(), c.epochMs.has_value()) << c.text;
    if (!parsed) continue;
    EXPECT_EQ(parsed->toMSecsSinceEpoch(), *c.epochMs) << c.text;
    // Zoned server times show as the user's clock reads them.
    EXPECT_EQ(parsed->timeSpec(), Qt::LocalTime) << c.text;
  }
  // Epoch values are equal in whatever zone a time is shown, so the clock reading is checked by
  // itself: 10:30 UTC plus eight hours is 18:30.
  EXPECT_EQ(app::_parseExpire(QStringLiteral("2026-12-19T10:30:00Z"))->time(), QTime(18, 30));
  EXPECT_EQ(app::_parseExpire(std::nullopt), std::nullopt);
}

// The tiers exclude each other: 100 to 199 is VIP, 200 and up is SVIP and no longer VIP. Either
// one also needs "forever" or a readable end later than now, so an unreadable or missing expiry
// gives no tier at all.
TEST(MembershipTiers, FollowLevelAndExpiry) {
  const QString ahead = isoIn(3600);
  const QString passed = isoIn(-60);
  struct Case {
    std::optional<qint64> level;
    std::optional<QString> expiry;
    bool vip;
    bool svip;
  } cases[] = {
      {99, ahead, false, false},
      {100, ahead, true, false},
      {199, ahead, true, false},
      {200, ahead, false, true},
      {250, ahead, false, true},
      {120, QStringLiteral("forever"), true, false},
      {100, passed, false, false},
      {200, passed, false, false},
      {100, isoIn(0), false, false},  // an expiry equal to now has passed
      {100, QStringLiteral("later"), false, false},
      {100, std::nullopt, false, false},
      {std::nullopt, ahead, false, false},
      {0, ahead, false, false},
      {50, ahead, false, false},
  };
  for (const auto& c : cases) {
    const auto user = member(c.level, c.expiry);
    // Names the row in a failure message; -1 and "null" stand for a missing level and a missing
    // expiry.
    const QString name = QString::number(c.level.value_or(-1)) + " " + c.expiry.value_or("null");
    EXPECT_EQ(app::_isVipAt(user, kNow), c.vip) << name.toStdString();
    EXPECT_EQ(app::_isSvipAt(user, kNow), c.svip) << name.toStdString();
  }
  // With nobody signed in there is no tier, rather than an error.
  EXPECT_FALSE(app::_isVipAt(std::nullopt, kNow));
  EXPECT_FALSE(app::_isSvipAt(std::nullopt, kNow));
}

// The level must be exactly 50, and the result is the end itself, whether ahead or passed. Callers
// have to compare it with the clock themselves. "forever" gives no value because there is no end
// to count down to.
TEST(FreeMembershipEnd, OnlyForLevelFiftyWithAReadableEnd) {
  EXPECT_EQ(app::_freeVipExpireTime(member(50, isoIn(90))), kNow.addSecs(90));
  EXPECT_EQ(app::_freeVipExpireTime(member(50, isoIn(-90))), kNow.addSecs(-90)) << "a passed end is still a date";
  EXPECT_EQ(app::_freeVipExpireTime(member(50, QStringLiteral("forever"))), std::nullopt);
  // An expiry that is present but empty, as opposed to a missing one, also gives no date.
  EXPECT_EQ(app::_freeVipExpireTime(member(50, QString())), std::nullopt);
  EXPECT_EQ(app::_freeVipExpireTime(member(50, QStringLiteral("x"))), std::nullopt);
  EXPECT_EQ(app::_freeVipExpireTime(member(100, isoIn(90))), std::nullopt);
  EXPECT_EQ(app::_freeVipExpireTime(member(std::nullopt, isoIn(90))), std::nullopt);
}

// The text shows the two largest units and drops the rest without rounding: 2 days, 5 hours and 30
// minutes loses its 30 minutes, and 45:59 stays at 45 minutes. The last minute before the end
// reads as 0 minutes, while the end itself gives an empty text.
TEST(RemainingTime, DaysHoursOrMinutes) {
  struct Case {
    std::optional<QString> expiry;
    const char* text;
  } cases[] = {
      {QStringLiteral("forever"), "永久免费"},
      {isoIn(2 * 86400 + 5 * 3600 + 30 * 60), "2天5小时"},
      {isoIn(86400), "1天0小时"},
      {isoIn(3 * 3600 + 7 * 60), "3小时7分钟"},
      {isoIn(3600), "1小时0分钟"},
      {isoIn(59), "0分钟"},
      {isoIn(45 * 60 + 59), "45分钟"},
      {isoIn(0), ""},
      {isoIn(-3600), ""},
      {QString(), ""},
      {std::nullopt, ""},
      {QStringLiteral("nope"), ""},
  };
  for (const auto& c : cases) {
    // The level is not consulted: level 0 and 99 get a text too.
    for (qint64 level : {0, 99, 200})
      EXPECT_EQ(app::_vipRemainingTime(member(level, c.expiry), kNow), QString::fromUtf8(c.text))
          << c.expiry.value_or("null").toStdString() << " level " << level;
  }
}

// The providers read the container's clock when the sign-in state changes
// and not otherwise.
TEST(MembershipProviders, RecomputeOnlyWhenTheUserChanges) {
  testing_support::FakeClock clock;
  // Puts the container's time at kNow, so that the expiries made by isoIn lie as far ahead for the
  // providers as their argument says.
  clock.setEpochMillis(kNow.toMSecsSinceEpoch());
  rt::ProviderContainer c(
      {proxy_core::sharedPreferencesProvider.overrideWithValue(proxy_core::SharedPreferences::inMemory())}, &clock);
  // Both providers are held for the whole test. A value rebuilt on a later read would see the
  // moved clock and hide what is tested here.
  auto hold = c.hold(app::isVipProvider);
  auto holdText = c.hold(app::vipRemainingTimeProvider);
  testing_support::drainEvents();
  auto auth = c.notifier(app::authProvider);
  auth->setState(auth->state().copyWith({.user = member(100, isoIn(120))}));
  EXPECT_TRUE(c.read(app::isVipProvider));
  EXPECT_EQ(c.read(app::vipRemainingTimeProvider), QStringLiteral("2分钟"));

  // Now it is 10:05 and the membership ended at 10:02, so the old answers below can only be kept
  // values.
  clock.advance(std::chrono::minutes(5));
  EXPECT_TRUE(c.read(app::isVipProvider)) << "keeps its value until the user changes";
  EXPECT_EQ(c.read(app::vipRemainingTimeProvider), QStringLiteral("2分钟"));

  // Just the loading flag is named and the membership is not touched, yet this change of the
  // sign-in state makes both providers compute again. They now see an end three minutes back.
  auth->setState(auth->state().copyWith({.isLoading = true}));
  EXPECT_FALSE(c.read(app::isVipProvider));
  EXPECT_EQ(c.read(app::vipRemainingTimeProvider), QString());
}

}  // namespace
