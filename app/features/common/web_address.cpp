/*
 * Decides from a parsed URL whether an address may be opened and whether two URLs share an origin.
 * The text overload only parses and hands on to the URL overload, so both apply the same checks.
 */
#include "app/features/common/web_address.h"

#include <QHostAddress>
#include <QUrl>

namespace app {

bool isAllowedWebAddress(const QString& address) {
  return isAllowedWebAddress(QUrl(address.trimmed(), QUrl::StrictMode));
}

bool isAllowedWebAddress(const QUrl& url) {
  if (!url.isValid() || url.isRelative() || url.host().isEmpty()) return false;
  const QString scheme = url.scheme().toLower();
  if (scheme == QLatin1String("https")) return true;
  if (scheme != QLatin1String("http")) return false;
  const QString host = url.host().toLower();
  if (host == QLatin1String("localhost")) return true;
  const QHostAddress ip(host);
  return !ip.isNull() && ip.isLoopback();
}

namespace {

int effectivePort(const QUrl& url) {
  const QString scheme = url.scheme().toLower();
  return url.port(scheme == QLatin1String("https") ? 443 : scheme == QLatin1String("http") ? 80 : -1);
}

}  // namespace

bool isSameWebOrigin(const QUrl& a, const QUrl& b) {
  // Testing only a's host for emptiness is enough, because b's host must equal it below.
  if (!a.isValid() || !b.isValid() || a.host().isEmpty()) return false;
  return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
         a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && effectivePort(a) == effectivePort(b);
}

}  // namespace app
