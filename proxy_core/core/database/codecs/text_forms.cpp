/*
 * Renders values as readable text for display, separate from the stored forms in the column
 * codecs.
 */
#include "proxy_core/core/database/codecs/text_forms.h"

#include <cstdint>

namespace proxy_core::text_forms {

// An invalid time gives "null" instead of throwing. A time with a fixed offset gets no suffix,
// just like a local one.
QString dateTime(const QDateTime& value) {
  if (!value.isValid()) return QStringLiteral("null");
  QString text = value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
  if (value.timeSpec() == Qt::UTC) text += QLatin1Char('Z');
  return text;
}

// Hours are not wrapped into days. 3723004 ms gives "1:02:03.004000", the last part being 4 ms
// times 1000, padded to six digits.
QString duration(std::chrono::milliseconds value) {
  const std::int64_t ms = value.count();
  // The magnitude as unsigned: negating the smallest 64-bit value overflows.
  const std::uint64_t a = ms < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(ms) : static_cast<std::uint64_t>(ms);
  return QStringLiteral("%1%2:%3:%4.%5")
      .arg(ms < 0 ? QStringLiteral("-") : QString())
      .arg(a / 3'600'000)
      .arg((a / 60'000) % 60, 2, 10, QLatin1Char('0'))
      .arg((a / 1000) % 60, 2, 10, QLatin1Char('0'))
      .arg((a % 1000) * 1000, 6, 10, QLatin1Char('0'));
}

QString boolean(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

}  // namespace proxy_core::text_forms
