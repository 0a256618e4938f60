/*
 * Feeds the column codecs, the duration text form and the profile row reader with values at and
 * past their limits. A bad value has to end in an rt::Error whose message starts with a known
 * prefix, never in a wrapped or shifted result. Values exactly on a limit are checked as well, so
 * that the limits cannot quietly become narrower. The date-time cases need local time to be
 * Asia/Shanghai.
 */
#include <gtest/gtest.h>

#include <QTimeZone>
#include <limits>

#include "proxy_core/core/database/codecs/column_codecs.h"
#include "proxy_core/core/database/codecs/text_forms.h"
#include "proxy_core/core/database/tables/profile_entry.h"
#include "runtime/error_text.h"

using namespace proxy_core;
namespace codec = proxy_core::column_codecs;

namespace {

// Returns the message of the rt::Error that f throws, or an empty string when f returns normally.
// An empty string begins with none of the expected prefixes, so a missing error fails the check.
// Exceptions of other types pass through and fail the test.
QString errorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const rt::Error& e) {
    return e.message();
  }
  return {};
}

}  // namespace

// Local time here is Asia/Shanghai, whose offset before 1901 was the local
// mean time +8:05:43.
TEST(HostileColumns, DateTimeTextsOutsideTheRangeAreRefused) {
  // The range is judged on the UTC instant, not on the written date: 1970-01-01T07:59:59.999
  // +08:00 is one millisecond before the epoch and is refused. Offsets end at 18:00, so +18:01
  // fails, and their minutes stop at 59. A nine-digit year still parses and is out of range, while
  // a twelve-digit one is already a format error.
  const struct {
    const char* text;
    const char* error;  // how the error begins
  } cases[] = {
      {"123456789-01-01T00:00:00.000Z", "date-time out of range: "},
      {"999999999999-01-01T00:00:00.000Z", "Invalid date format: "},
      {"10000-01-01T00:00:00.000Z", "date-time out of range: "},
      {"1969-12-31T23:59:59.999Z", "date-time out of range: "},
      {"1800-01-01T00:00:00.000Z", "date-time out of range: "},
      {"1800-01-01T00:00:00.000 +08:00", "date-time out of range: "},
      {"1970-01-01T07:59:59.999 +08:00", "date-time out of range: "},
      {"2024-05-01T10:00:00.000 +74:28", "Invalid UTC offset: "},
      {"2024-05-01T10:00:00.000 +18:01", "Invalid UTC offset: "},
      {"2024-05-01T10:00:00.000 -19", "Invalid UTC offset: "},
      {"2024-05-01T10:00:00.000 +05:60", "Invalid UTC offset: "},
      {"2024-13-01T10:00:00.000Z", "Invalid date format: "},
      {"2024-05-01T24:00:00.000Z", "Invalid date format: "},
      {"", "Invalid date format: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const QString error = errorOf([&] { codec::decodeDateTime(QString::fromLatin1(c.text)); });
    EXPECT_TRUE(error.startsWith(QLatin1String(c.error))) << error.toStdString();
  }
}

TEST(HostileColumns, EveryDateTimeThatReadsWritesAgain) {
  // These sit on the edges that must still be accepted. 10000-01-01T07:59:59.999 +08:00 is
  // 9999-12-31T23:59:59.999Z, the last millisecond in range, even though its written year has five
  // digits.
  for (const char* text :
       {"1970-01-01T00:00:00.000Z", "1970-01-01T08:00:00.000 +08:00", "1970-01-01T00:00:00.000 +00:00",
        "9999-12-31T23:59:59.999Z", "10000-01-01T07:59:59.999 +08:00", "2024-05-01T10:00:00.000 +18:00",
        "2024-05-01T10:00:00.000 -18:00", "2024-05-01T10:00:00.000 +05:45"}) {
    SCOPED_TRACE(text);
    const QDateTime once = codec::decodeDateTime(QString::fromLatin1(text));
    const QString stored = codec::encodeDateTime(once);
    const QDateTime twice = codec::decodeDateTime(stored);
    EXPECT_EQ(twice.toMSecsSinceEpoch(), once.toMSecsSinceEpoch());
    // The stored text is compared with a second encoding and not with the input, since an offset
    // text is rewritten in local time: 10:00 +18:00 is 16:00 UTC the day before and is stored as
    // 00:00 +08:00.
    EXPECT_EQ(codec::encodeDateTime(twice), stored);
  }
}

TEST(HostileColumns, DateTimesOutsideTheRangeAreNotWritten) {
  // The first row also lies before 1970, yet its error names the offset, so the whole-minute check
  // has to come before the range check. The 19-hour offset is whole minutes and is reported as a
  // range error instead.
  const struct {
    const char* label;
    QDateTime value;
    const char* error;
  } cases[] = {
      {"local mean time", QDateTime(QDate(1800, 1, 1), QTime(0, 0), Qt::LocalTime),
       "Cannot be mapped to SQL: Invalid UTC offset 8:05:43"},
      {"before 1970", QDateTime(QDate(1969, 12, 31), QTime(0, 0), Qt::UTC),
       "Cannot be mapped to SQL: date-time out of range"},
      {"after 9999", QDateTime(QDate(10000, 1, 1), QTime(0, 0), Qt::UTC),
       "Cannot be mapped to SQL: date-time out of range"},
      {"offset past 18:00", QDateTime(QDate(2024, 5, 1), QTime(0, 0), Qt::OffsetFromUTC, 19 * 3600),
       "Cannot be mapped to SQL: date-time out of range"},
      {"invalid", QDateTime(), "Cannot be mapped to SQL: invalid date-time"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const QString error = errorOf([&] { codec::encodeDateTime(c.value); });
    EXPECT_TRUE(error.startsWith(QLatin1String(c.error))) << error.toStdString();
  }
}

TEST(HostileColumns, NumbersOutOfRangeAreErrorsOfTheirColumn) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // 9223372036854775808.0 is 2^63, one more than the largest int64. That largest value itself
  // rounds to 2^63 as a double, so a "not greater than max" test on doubles would let it through.
  for (double real : {1e30, -1e30, 9223372036854775808.0, nan, inf, -inf}) {
    SCOPED_TRACE(real);
    EXPECT_TRUE(errorOf([&] {
                  codec::requireInt(SqlValue(real));
                }).startsWith(QLatin1String("integer column value out of range")));
  }
  EXPECT_EQ(codec::requireInt(SqlValue(3.9)), 3);
  // -2^63 is exact as a double and is the smallest int64, so the lower limit belongs to the range
  // while the upper one does not.
  EXPECT_EQ(codec::requireInt(SqlValue(-9223372036854775808.0)), std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(codec::optionalInt(SqlValue(std::monostate{})), std::nullopt);

  constexpr auto max = std::numeric_limits<std::int64_t>::max();
  constexpr auto min = std::numeric_limits<std::int64_t>::min();
  // The last value is 9223372036855 seconds, the first count whose microseconds no longer fit in
  // 64 bits. max / 1000 would still fit as milliseconds but has to be refused too.
  for (std::int64_t seconds : {max, min, max / 1000, max / 1000 / 1000 + 1}) {
    SCOPED_TRACE(seconds);
    EXPECT_TRUE(errorOf([&] { codec::decodeDuration(seconds); }).startsWith(QLatin1String("duration out of range")));
  }
  EXPECT_EQ(codec::decodeDuration(max / 1000 / 1000), std::chrono::seconds(max / 1000 / 1000));
}

TEST(HostileColumns, TextFormsOfExtremeDurations) {
  using std::chrono::milliseconds;
  // The smallest int64 has no positive counterpart, so dropping the sign by plain negation would
  // overflow. The two results differ in the last millisecond, .808 against .807.
  EXPECT_EQ(text_forms::duration(milliseconds(std::numeric_limits<std::int64_t>::min())),
            QStringLiteral("-2562047788015:12:55.808000"));
  EXPECT_EQ(text_forms::duration(milliseconds(std::numeric_limits<std::int64_t>::max())),
            QStringLiteral("2562047788015:12:55.807000"));
  EXPECT_EQ(text_forms::duration(milliseconds(-1500)), QStringLiteral("-0:00:01.500000"));
}

TEST(HostileColumns, RowsWithHostileValuesFailToReadInsteadOfCorrupting) {
  // Builds a 13-value row in which only the sixth to eighth values vary. The values carry no
  // column names, so their order has to match what fromRow reads.
  const auto row = [](SqlValue lastUpdate, SqlValue interval, SqlValue upload) {
    return SqlRow{SqlValue(QStringLiteral("id")),
                  SqlValue(QStringLiteral("remote")),
                  SqlValue(std::int64_t{1}),
                  SqlValue(QStringLiteral("n")),
                  SqlValue(QStringLiteral("https://a.example/s")),
                  lastUpdate,
                  interval,
                  upload,
                  SqlValue(std::monostate{}),
                  SqlValue(std::monostate{}),
                  SqlValue(std::monostate{}),
                  SqlValue(std::monostate{}),
                  SqlValue(std::monostate{})};
  };
  const SqlValue good = QStringLiteral("2024-05-01T10:00:00.000 +08:00");
  const SqlValue none = std::monostate{};
  // The readable row comes first: it shows that the fixed columns are accepted. It also shows that
  // a real number, 2.5, is allowed in the upload column.
  EXPECT_NO_THROW(ProfileEntry::fromRow(row(good, SqlValue(std::int64_t{3600}), SqlValue(2.5))));
  EXPECT_THROW(ProfileEntry::fromRow(row(QStringLiteral("123456789-01-01T00:00:00Z"), none, none)), rt::Error);
  EXPECT_THROW(ProfileEntry::fromRow(row(good, SqlValue(std::numeric_limits<std::int64_t>::max()), none)), rt::Error);
  EXPECT_THROW(ProfileEntry::fromRow(row(good, none, SqlValue(1e300))), rt::Error);
}
