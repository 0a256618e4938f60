/*
 * Converts between C++ values and the forms stored in SQLite columns, throwing rt::Error for what
 * it cannot represent. Date-times pass the same range check in both directions, so a stored text
 * stays readable. The require functions do the type checks, and the optional ones add only the
 * NULL case in front of them.
 */
#include "proxy_core/core/database/codecs/column_codecs.h"

#include <QRegularExpression>
#include <QTimeZone>
#include <cstdlib>

#include "runtime/checked_numbers.h"
#include "runtime/date_time_range.h"
#include "runtime/error_text.h"

namespace proxy_core::column_codecs {

SqlValue encodeBool(bool value) { return static_cast<std::int64_t>(value ? 1 : 0); }

// NULL is an error here, not false, because requireInt refuses it.
bool decodeBool(const SqlValue& value) { return requireInt(value) != 0; }

namespace {

QString isoLocalPart(const QDateTime& t) { return t.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")); }

// The sign is split off first so that division works on the magnitude: -12600 gives "-03:30".
QString offsetText(int seconds) {
  const QChar sign = seconds < 0 ? QLatin1Char('-') : QLatin1Char('+');
  const int a = std::abs(seconds);
  return QStringLiteral("%1%2:%3")
      .arg(sign)
      .arg(a / 3600, 2, 10, QLatin1Char('0'))
      .arg((a % 3600) / 60, 2, 10, QLatin1Char('0'));
}

}  // namespace

QString encodeDateTime(const QDateTime& value) {
  if (!value.isValid()) throw rt::Error(QStringLiteral("Cannot be mapped to SQL: invalid date-time"));
  const int offset = value.offsetFromUtc();
  // The stored form has only hours and minutes, so an offset with seconds would shift the time on
  // reading. An offset of 1172 s is refused as "0:19:32".
  if (offset % 60 != 0) {
    const int a = std::abs(offset);
    throw rt::Error(QStringLiteral("Cannot be mapped to SQL: Invalid UTC offset %1%2:%3:%4")
                        .arg(offset < 0 ? QStringLiteral("-") : QString())
                        .arg(a / 3600)
                        .arg((a % 3600) / 60, 2, 10, QLatin1Char('0'))
                        .arg(a % 60, 2, 10, QLatin1Char('0')));
  }
  // What could not be read back is not written either.
  if (!rt::date_time_range::accepts(value))
    throw rt::Error(QStringLiteral("Cannot be mapped to SQL: date-time out of range %1").arg(isoLocalPart(value)));
  // Only a true UTC time gets "Z". A local time at offset zero is written with " +00:00", so that
  // it reads back as local time.
  if (value.timeSpec() == Qt::UTC) return isoLocalPart(value) + QLatin1Char('Z');
  return isoLocalPart(value) + QLatin1Char(' ') + offsetText(offset);
}

QDateTime decodeDateTime(const QString& raw) {
  static const QRegularExpression body(
      QStringLiteral(R"(^(\d{4,})-(\d\d)-(\d\d)(?:[T ](\d\d)(?::?(\d\d)(?::?(\d\d)(?:[.,](\d+))?)?)?)?$)"));
  static const QRegularExpression offsetAtEnd(QStringLiteral(R"(^(.*?) ?([+-])(\d\d)(?::?(\d\d))?$)"));
  QString text = raw.trimmed();
  // Stays empty both for "Z" and for no suffix at all; either way the text is taken as UTC.
  std::optional<int> offsetSeconds;
  if (text.endsWith(QLatin1Char('Z'))) {
    text.chop(1);
  } else if (auto m = offsetAtEnd.match(text); m.hasMatch() && body.match(m.captured(1)).hasMatch()) {
    // Only an offset after a full date counts (the date's own "-01" is none).
    const int hours = m.captured(3).toInt();
    // The minutes are optional: "+08" means the same as "+08:00".
    const int minutes = m.captured(4).isEmpty() ? 0 : m.captured(4).toInt();
    offsetSeconds = (m.captured(2) == QLatin1String("-") ? -1 : 1) * (hours * 3600 + minutes * 60);
    // Without the minutes check "+08:75" would pass as 33300 s, which is +09:15.
    if (minutes > 59 || !rt::date_time_range::acceptsOffset(*offsetSeconds))
      throw rt::Error(QStringLiteral("Invalid UTC offset: %1").arg(raw));
    text = m.captured(1);
  }
  const auto m = body.match(text);
  if (!m.hasMatch()) throw rt::Error(QStringLiteral("Invalid date format: %1").arg(raw));
  // Padding then cutting to three digits scales the fraction: "5" becomes 500 ms and "123456"
  // becomes 123 ms.
  const QString fraction = m.captured(7);
  // Finer than milliseconds is cut off: the value type keeps milliseconds.
  const int ms = fraction.isEmpty() ? 0 : (fraction + QStringLiteral("00")).left(3).toInt();
  // A year too long for int converts to 0, which QDate does not accept, so it fails the validity
  // check below.
  const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
  // Missing parts capture as empty text and convert to 0, so a bare date means midnight.
  const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(), ms);
  if (!date.isValid() || !time.isValid()) throw rt::Error(QStringLiteral("Invalid date format: %1").arg(raw));
  // A fixed offset via Qt::OffsetFromUTC: QTimeZone takes only ±14:00.
  QDateTime value = offsetSeconds ? QDateTime(date, time, Qt::OffsetFromUTC, *offsetSeconds).toLocalTime()
                                  : QDateTime(date, time, Qt::UTC);
  // Also refused: a local time whose offset the encoder could not write.
  if (!rt::date_time_range::accepts(value)) throw rt::Error(QStringLiteral("date-time out of range: %1").arg(raw));
  return value;
}

// Cuts toward zero: 1999 ms is stored as 1 and -1999 ms as -1.
std::int64_t encodeDuration(std::chrono::milliseconds value) {
  return std::chrono::duration_cast<std::chrono::seconds>(value).count();
}

std::chrono::milliseconds decodeDuration(std::int64_t seconds) {
  // Checked because a large stored number of seconds would overflow when multiplied to
  // milliseconds.
  if (auto ms = rt::checked::seconds(seconds)) return *ms;
  throw rt::Error(QStringLiteral("duration out of range: %1 s").arg(seconds));
}

// Accepts a REAL value as well, if the checked conversion can fit it; NULL and text throw.
std::int64_t requireInt(const SqlValue& value) {
  if (auto* n = std::get_if<std::int64_t>(&value)) return *n;
  if (auto* d = std::get_if<double>(&value)) {
    if (auto n = rt::checked::truncateToInt64(*d)) return *n;
    throw rt::Error(QStringLiteral("integer column value out of range: %1").arg(*d));
  }
  throw rt::Error(QStringLiteral("expected an integer column value"));
}

std::optional<std::int64_t> optionalInt(const SqlValue& value) {
  if (isNull(value)) return std::nullopt;
  return requireInt(value);
}

QString requireText(const SqlValue& value) {
  // An integer is accepted as its decimal digits, so a stored 7 reads as "7"; REAL and NULL throw.
  if (auto* s = std::get_if<QString>(&value)) return *s;
  if (auto* n = std::get_if<std::int64_t>(&value)) return QString::number(*n);
  throw rt::Error(QStringLiteral("expected a text column value"));
}

std::optional<QString> optionalText(const SqlValue& value) {
  if (isNull(value)) return std::nullopt;
  return requireText(value);
}

}  // namespace proxy_core::column_codecs
