#pragma once

#include <QString>
#include <QUrl>

namespace app {

// The app's one gate for addresses it opens (in-app web page, browser): https
// anywhere, http only on this machine (loopback); nothing else (no file:, no
// script or data addresses, no empty or relative text). The text form trims
// and parses strictly; the parsed form is for callers that open the very URL
// they parsed.
bool isAllowedWebAddress(const QString& address);
bool isAllowedWebAddress(const QUrl& url);

// Whether two addresses share an origin: scheme, host and port (a missing
// port is the scheme's default). Addresses without a host share none.
bool isSameWebOrigin(const QUrl& a, const QUrl& b);

}  // namespace app
