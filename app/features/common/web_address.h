#pragma once

#include <QString>

namespace app {

// Whether the in-app web page may open `address`: https anywhere, http only
// on this machine (loopback); nothing else (no file:, no script or data
// addresses, no empty or relative text).
bool isAllowedWebAddress(const QString& address);

}  // namespace app
