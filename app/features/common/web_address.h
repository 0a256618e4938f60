#pragma once

#include <QString>
#include <QUrl>

namespace app {

// Whether the in-app web page may open `address`: https anywhere, http only
// on this machine (loopback); nothing else (no file:, no script or data
// addresses, no empty or relative text).
bool isAllowedWebAddress(const QString& address);

// Whether two addresses share an origin: scheme, host and port (a missing
// port is the scheme's default). Addresses without a host share none.
bool isSameWebOrigin(const QUrl& a, const QUrl& b);

}  // namespace app
