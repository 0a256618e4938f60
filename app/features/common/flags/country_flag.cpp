/*
 * Turns a two-letter region code into a pair of regional-indicator characters, giving an empty
 * string for other lengths and for letters outside A to Z.
 */
#include "app/features/common/flags/country_flag.h"

namespace app {

QString normalizedIsoCode(const QString& isoCode) { return isoCode.trimmed().toUpper(); }

QString countryFlagEmoji(const QString& isoCode) {
  const QString code = normalizedIsoCode(isoCode);
  if (code.size() != 2) return {};
  QString flag;
  for (const QChar c : code) {
    if (c < QLatin1Char('A') || c > QLatin1Char('Z')) return {};
    // 'C' is 2 past 'A', so it becomes 0x1F1E8.
    const char32_t indicator = 0x1F1E6 + (c.unicode() - u'A');
    flag += QString::fromUcs4(&indicator, 1);
  }
  return flag;
}

}  // namespace app
