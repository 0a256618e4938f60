#include "app/features/common/web_address.h"

#include <QHostAddress>
#include <QUrl>

namespace app {

bool isAllowedWebAddress(const QString& address) {
  const QUrl url(address.trimmed(), QUrl::StrictMode);
  if (!url.isValid() || url.isRelative() || url.host().isEmpty()) return false;
  const QString scheme = url.scheme().toLower();
  if (scheme == QLatin1String("https")) return true;
  if (scheme != QLatin1String("http")) return false;
  const QString host = url.host().toLower();
  if (host == QLatin1String("localhost")) return true;
  const QHostAddress ip(host);
  return !ip.isNull() && ip.isLoopback();
}

}  // namespace app
