/*
 * Checks the edges of the numeric and date ranges: a value that fits comes back converted, and one
 * that does not gives no value instead of a wrapped or clamped one. The tables place the last
 * accepted value next to the first refused one, and print the value or label of a failing row.
 */
#include <gtest/gtest.h>

#include <QTimeZone>
#include <limits>

#include "runtime/checked_numbers.h"
#include "runtime/date_time_range.h"

using std::chrono::milliseconds;

TEST(CheckedNumbers, DoublesBecomeIntegersOnlyWhenTheyFit) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // Fractions are cut toward zero, so -1.9 gives -1. The range is lopsided: -2^63 is a valid
  // integer, but 2^63 is one past the largest. That largest integer has no exact double and rounds
  // up to 2^63, so comparing with it as a double would let 2^63 through. NaN fails every ordered
  // comparison and needs a check that does not take this for being in range.
  const struct {
    double value;
    std::optional<std::int64_t> expected;
  } cases[] = {
      {1.9, 1},
      {-1.9, -1},
      {-9223372036854775808.0, std::numeric_limits<std::int64_t>::min()},
      {9223372036854774784.0, 9223372036854774784},  // the largest double below 2^63
      {9223372036854775808.0, std::nullopt},
      {-9223372036854777856.0, std::nullopt},
      {1e30, std::nullopt},
      {-1e300, std::nullopt},
      {nan, std::nullopt},
      {inf, std::nullopt},
      {-inf, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(rt::checked::truncateToInt64(c.value), c.expected) << c.value;
}

TEST(CheckedNumbers, DurationsKeepTheirMicrosecondsInRange) {
  constexpr auto max = std::numeric_limits<std::int64_t>::max();
  constexpr auto min = std::numeric_limits<std::int64_t>::min();
  EXPECT_EQ(rt::checked::seconds(7200), milliseconds(7'200'000));
  EXPECT_EQ(rt::checked::seconds(-5), milliseconds(-5000));
  // The division and multiplication round the limit down to a whole second, the largest that is
  // accepted.
  EXPECT_EQ(rt::checked::seconds(rt::checked::kMaxDurationMs / 1000),
            milliseconds(rt::checked::kMaxDurationMs / 1000 * 1000));
  // Holding the milliseconds is not enough: max / 1000 seconds still fits as milliseconds, but
  // overflows once counted in microseconds. The last value is one second past the limit.
  for (std::int64_t bad : {max, min, max / 1000, min / 1000, rt::checked::kMaxDurationMs / 1000 + 1})
    EXPECT_FALSE(rt::checked::seconds(bad).has_value()) << bad;
  EXPECT_EQ(rt::checked::hours(2), milliseconds(7'200'000));
  EXPECT_FALSE(rt::checked::hours(max / 3'600'000).has_value());
  EXPECT_FALSE(rt::checked::multiply(max, 2).has_value());
  // The smallest integer has no positive counterpart, so even a change of sign overflows.
  EXPECT_FALSE(rt::checked::multiply(min, -1).has_value());
  EXPECT_EQ(rt::checked::multiply(-3, 4), -12);
}

TEST(DateTimeRange, OneRangeForWhatTheAppAccepts) {
  const QDate day(2024, 5, 1);
  // The range runs from the epoch to the end of year 9999, both ends included. Offsets may reach
  // 18 hours either way and must be whole minutes: 53 * 60 + 28 is 3208 seconds, which leaves 28
  // over.
  const struct {
    const char* label;
    QDateTime value;
    bool accepted;
  } cases[] = {
      {"the epoch", QDateTime::fromMSecsSinceEpoch(0, Qt::UTC), true},
      {"just before it", QDateTime::fromMSecsSinceEpoch(-1, Qt::UTC), false},
      {"the last millisecond of 9999", QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 999), Qt::UTC), true},
      {"the year 10000", QDateTime(QDate(10000, 1, 1), QTime(0, 0), Qt::UTC), false},
      {"a nine-digit year", QDateTime(QDate(123456789, 1, 1), QTime(0, 0), Qt::UTC), false},
      {"local time", QDateTime(day, QTime(10, 0), Qt::LocalTime), true},
      {"offset +18:00", QDateTime(day, QTime(10, 0), Qt::OffsetFromUTC, 18 * 3600), true},
      {"offset -18:00", QDateTime(day, QTime(10, 0), Qt::OffsetFromUTC, -18 * 3600), true},
      {"offset -18:01", QDateTime(day, QTime(10, 0), Qt::OffsetFromUTC, -(18 * 3600 + 60)), false},
      {"offset with seconds", QDateTime(day, QTime(10, 0), Qt::OffsetFromUTC, 53 * 60 + 28), false},
      {"invalid", QDateTime(), false},
  };
  for (const auto& c : cases) EXPECT_EQ(rt::date_time_range::accepts(c.value), c.accepted) << c.label;

  EXPECT_EQ(rt::date_time_range::localFromEpochSeconds(0)->toMSecsSinceEpoch(), 0);
  EXPECT_EQ(rt::date_time_range::localFromEpochSeconds(0)->timeSpec(), Qt::LocalTime);
  // This is the last second of year 9999 in UTC, and the next one is refused below. The extreme
  // integers there would overflow if multiplied into milliseconds before being checked.
  EXPECT_TRUE(rt::date_time_range::localFromEpochSeconds(253'402'300'799).has_value());
  for (std::int64_t bad : {std::int64_t{-1}, std::int64_t{253'402'300'800}, std::numeric_limits<std::int64_t>::min(),
                           std::numeric_limits<std::int64_t>::max()})
    EXPECT_FALSE(rt::date_time_range::localFromEpochSeconds(bad).has_value()) << bad;
}
