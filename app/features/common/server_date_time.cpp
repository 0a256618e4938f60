#include "app/features/common/server_date_time.h"

namespace app {

std::optional<QDateTime> parseServerDateTime(const QString& text) {
  QString iso = text.trimmed();
  // "yyyy-MM-dd HH:mm..." is the common server form; Qt reads only the "T".
  if (iso.size() > 10 && iso.at(10) == QLatin1Char(' ')) iso[10] = QLatin1Char('T');
  const QDateTime t = QDateTime::fromString(iso, Qt::ISODateWithMs);
  if (!t.isValid()) return std::nullopt;
  if (t.timeSpec() == Qt::LocalTime) return t;
  return t.toUTC();
}

}  // namespace app
