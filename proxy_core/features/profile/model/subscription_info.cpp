/*
 * Renders subscription info as text and hashes the same six fields that equality compares.
 */
#include <QHash>
#include <QStringList>

#include "proxy_core/core/database/codecs/text_forms.h"
#include "proxy_core/features/profile/model/subscription_info.h"

namespace proxy_core {

namespace tf = text_forms;

QString SubscriptionInfo::toString() const {
  // One multi-argument arg() call fills the places together, so a "%20" inside an address is not
  // taken for a place marker.
  return QStringLiteral(
             "SubscriptionInfo(upload: %1, download: %2, total: %3, expire: %4, webPageUrl: %5, supportUrl: %6)")
      .arg(QString::number(upload), QString::number(download), QString::number(total), tf::dateTime(expire),
           tf::orNull(webPageUrl), tf::orNull(supportUrl));
}

std::size_t qHash(const SubscriptionInfo& s, std::size_t seed) {
  // Hashing the instant agrees with QDateTime equality, which ignores the time zone.
  return qHashMulti(seed, s.upload, s.download, s.total, s.expire.toMSecsSinceEpoch(), s.webPageUrl.value_or(QString()),
                    s.supportUrl.value_or(QString()));
}

}  // namespace proxy_core
