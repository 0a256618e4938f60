/*
 * Checks how date-times, booleans and durations become column values and how those values read
 * back. Tables of cases run through the encode and decode functions, with SCOPED_TRACE naming the
 * row that fails. Instants are compared as milliseconds since the epoch and the time spec is
 * checked apart from them, because an offset read from text is not kept. Some expected values
 * depend on the process running in a +08:00 zone.
 */
#include <gtest/gtest.h>

#include <QTimeZone>

#include "proxy_core/core/database/codecs/column_codecs.h"
#include "runtime/error_text.h"

using namespace proxy_core;
namespace codec = proxy_core::column_codecs;

// The test runs with TZ=Asia/Shanghai, so local time is eight hours ahead of UTC.
TEST(ColumnCodecs, DateTimesAreWrittenInTheirTwoForms) {
  struct Case {
    const char* label;
    QDateTime value;
    const char* stored;
  };
  const QDate day(2024, 5, 1);
  const Case cases[] = {
      {"utc", QDateTime(day, QTime(10, 20, 30), Qt::UTC), "2024-05-01T10:20:30.000Z"},
      {"utc with ms", QDateTime(day, QTime(10, 20, 30, 123), Qt::UTC), "2024-05-01T10:20:30.123Z"},
      {"local +08:00", QDateTime(day, QTime(10, 20, 30), Qt::LocalTime), "2024-05-01T10:20:30.000 +08:00"},
      {"fixed +05:45", QDateTime(day, QTime(10, 20, 30), QTimeZone(5 * 3600 + 45 * 60)),
       "2024-05-01T10:20:30.000 +05:45"},
      {"fixed -03:30", QDateTime(day, QTime(1, 2, 3, 4), QTimeZone(-(3 * 3600 + 30 * 60))),
       "2024-05-01T01:02:03.004 -03:30"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const QString stored = codec::encodeDateTime(c.value);
    EXPECT_EQ(stored, QString::fromLatin1(c.stored));
    const QDateTime back = codec::decodeDateTime(stored);
    // The offset is lost on the way back but the instant is not: 10:20:30 +05:45 is 04:35:30 UTC
    // and returns as 12:35:30 local time.
    EXPECT_EQ(back.toMSecsSinceEpoch(), c.value.toMSecsSinceEpoch());
    // UTC stays UTC; anything with an offset comes back as local time.
    EXPECT_EQ(back.timeSpec(), c.value.timeSpec() == Qt::UTC ? Qt::UTC : Qt::LocalTime);
  }
}

TEST(ColumnCodecs, LocalTimeReadsBackAsTheSameWallClockTime) {
  const QDateTime local(QDate(2024, 5, 1), QTime(10, 20, 30), Qt::LocalTime);
  const QDateTime back = codec::decodeDateTime(codec::encodeDateTime(local));
  EXPECT_EQ(back.date(), local.date());
  EXPECT_EQ(back.time(), local.time());
}

TEST(ColumnCodecs, ReadsTextsWrittenByOtherForms) {
  struct Case {
    const char* text;
    qint64 utcMs;  // expected instant
    Qt::TimeSpec zone;
  };
  const qint64 base = QDateTime(QDate(2024, 5, 1), QTime(10, 20, 30), Qt::UTC).toMSecsSinceEpoch();
  // The offset rows all name the base instant: 16:05:30 less 5:45 is 10:20:30, and so is 07:20:30
  // plus 3:00. The bare date means midnight UTC, 37230 seconds before base.
  const Case cases[] = {
      {"2024-05-01T10:20:30.000Z", base, Qt::UTC},
      {"2024-05-01T10:20:30.000", base, Qt::UTC},            // no offset and no "Z": UTC
      {"2024-05-01T10:20:30.123456Z", base + 123, Qt::UTC},  // microseconds beyond ms are cut off
      {"2024-05-01T18:20:30.000+08:00", base, Qt::LocalTime},
      {"2024-05-01T18:20:30.000 +0800", base, Qt::LocalTime},
      {"2024-05-01T16:05:30.000 +05:45", base, Qt::LocalTime},
      {"2024-05-01T07:20:30.000-03", base, Qt::LocalTime},
      {"2024-05-01 18:20:30 +08:00", base, Qt::LocalTime},
      {"2024-05-01", base - (10 * 3600 + 20 * 60 + 30) * 1000, Qt::UTC},  // the date's "-01" is no offset
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const QDateTime t = codec::decodeDateTime(QString::fromLatin1(c.text));
    EXPECT_EQ(t.toMSecsSinceEpoch(), c.utcMs);
    EXPECT_EQ(t.timeSpec(), c.zone);
  }
  EXPECT_THROW(codec::decodeDateTime(QStringLiteral("yesterday")), rt::Error);
}

TEST(ColumnCodecs, OffsetsThatAreNotWholeMinutesCannotBeStored) {
  // 3630 seconds is 1:00:30, and the stored form has room for hours and minutes only, so writing
  // it would move the instant by 30 seconds.
  const QDateTime odd(QDate(2024, 5, 1), QTime(10, 0), QTimeZone(3600 + 30));
  try {
    codec::encodeDateTime(odd);
    // FAIL() records the failure and returns without throwing rt::Error, so the catch below cannot
    // swallow it.
    FAIL() << "expected a failure";
  } catch (const rt::Error& e) {
    EXPECT_TRUE(e.message().startsWith(QStringLiteral("Cannot be mapped to SQL: Invalid UTC offset ")))
        << e.message().toStdString();
  }
}

TEST(ColumnCodecs, BooleansAndDurations) {
  EXPECT_EQ(codec::encodeBool(true), SqlValue(std::int64_t{1}));
  EXPECT_EQ(codec::encodeBool(false), SqlValue(std::int64_t{0}));
  // 7 is true although encoding writes 1, so a reader must not compare with 1.
  EXPECT_TRUE(codec::decodeBool(std::int64_t{7}));
  EXPECT_FALSE(codec::decodeBool(std::int64_t{0}));
  EXPECT_EQ(codec::encodeDuration(std::chrono::hours(2)), 7200);
  // Durations are stored as whole seconds, so 1999 ms keeps 1 and loses 999 ms.
  EXPECT_EQ(codec::encodeDuration(std::chrono::milliseconds(1999)), 1);  // fractions cut off
  EXPECT_EQ(codec::decodeDuration(7200), std::chrono::hours(2));
}
