/*
 * Converts integer ranges to and from dash-separated text. parse() splits at the dash and leaves
 * each part to parseDecimal(), which throws on anything but digits after an optional plus.
 */
#include "proxy_core/utils/optional_range.h"

#include <QStringList>

#include "runtime/error_text.h"

namespace proxy_core {

namespace {

QString endText(const std::optional<std::int64_t>& v) { return v ? QString::number(*v) : QStringLiteral("null"); }

std::int64_t parseDecimal(const QString& part) {
  // Digits only, with an optional "+"; "-" is the separator, so a negative
  // number never reaches here as one part.
  const qsizetype start = part.startsWith(QLatin1Char('+')) ? 1 : 0;
  // False at once for "" and "+", which have no digit to check.
  bool digits = part.size() > start;
  for (qsizetype i = start; i < part.size() && digits; ++i)
    digits = part[i] >= QLatin1Char('0') && part[i] <= QLatin1Char('9');
  bool ok = false;
  // The digit check comes first because toLongLong() would accept surrounding spaces; it still
  // clears ok on overflow, so 9223372036854775808 is rejected.
  const qlonglong v = digits ? part.toLongLong(&ok, 10) : 0;
  if (!ok) throw rt::Error(QStringLiteral("Invalid number: \"%1\"").arg(part));
  return v;
}

}  // namespace

QString OptionalRange::format() const {
  QStringList parts;
  if (min) parts << QString::number(*min);
  if (max) parts << QString::number(*max);
  return parts.join(QLatin1Char('-'));
}

OptionalRange OptionalRange::parse(const QString& text, bool allowEmpty) {
  // "10-30" gives two parts, "10" one, and "1-2-3" three, which is an error. "10-" gives "10" and
  // "", and the empty part throws even with allowEmpty.
  const QStringList parts = text.split(QLatin1Char('-'));
  switch (parts.size()) {
    case 1:
      if (parts[0].isEmpty() && allowEmpty) return {};
      return {parseDecimal(parts[0]), std::nullopt};
    case 2:
      return {parseDecimal(parts[0]), parseDecimal(parts[1])};
    default:
      throw rt::Error(QStringLiteral("Invalid range: ") + text);
  }
}

QString OptionalRange::toString() const {
  return QStringLiteral("OptionalRange(min: %1, max: %2)").arg(endText(min), endText(max));
}

}  // namespace proxy_core
