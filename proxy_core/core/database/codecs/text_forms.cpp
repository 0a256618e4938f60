#include "proxy_core/core/database/codecs/text_forms.h"

#include <cstdlib>

namespace proxy_core::text_forms {

QString dateTime(const QDateTime& value) {
  if (!value.isValid()) return QStringLiteral("null");
  QString text = value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
  if (value.timeSpec() == Qt::UTC) text += QLatin1Char('Z');
  return text;
}

QString duration(std::chrono::milliseconds value) {
  const auto ms = value.count();
  const auto a = std::llabs(ms);
  return QStringLiteral("%1%2:%3:%4.%5")
      .arg(ms < 0 ? QStringLiteral("-") : QString())
      .arg(a / 3'600'000)
      .arg((a / 60'000) % 60, 2, 10, QLatin1Char('0'))
      .arg((a / 1000) % 60, 2, 10, QLatin1Char('0'))
      .arg((a % 1000) * 1000, 6, 10, QLatin1Char('0'));
}

QString boolean(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

}  // namespace proxy_core::text_forms
