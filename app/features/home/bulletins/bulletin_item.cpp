/*
 * Builds bulletins from the server's JSON and reads their date texts. A time that can't be read
 * leaves publishTime empty and does not reject the bulletin.
 */
#include "app/features/home/bulletins/bulletin_item.h"

#include "app/core/network/json_payload.h"

namespace app {

std::optional<QDateTime> parseIsoDateTime(const QString& text) {
  if (text.isEmpty()) return std::nullopt;
  QString iso = text;
  iso.replace(QLatin1Char(' '), QLatin1Char('T'));
  const QDateTime t = QDateTime::fromString(iso, Qt::ISODateWithMs);
  if (!t.isValid()) return std::nullopt;
  return t;
}

BulletinItem BulletinItem::fromJson(const nlohmann::json& o) {
  BulletinItem b;
  b.title = jsonText(o, "title");
  b.content = jsonText(o, "content");
  b.publishTime = parseIsoDateTime(jsonText(o, "publish_time"));
  const QString type = jsonText(o, "type");
  // Three spellings mark a renewal; any other type, a missing one included, stays normal.
  if (type == QLatin1String("vipRenewal") || type == QLatin1String("vip_renewal") || type == QLatin1String("renewal"))
    b.type = BulletinType::vipRenewal;
  return b;
}

}  // namespace app
