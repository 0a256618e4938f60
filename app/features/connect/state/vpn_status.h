#pragma once

#include <QString>

namespace app {

// In this order: screens compare statuses by it.
enum class VpnStatus { connected, connecting, disconnecting, disconnected };

// Connection modes; the connect flow turns the mode into an engine option.
enum class VpnMode { fast, secure };

QString toString(VpnStatus status);
QString toString(VpnMode mode);

}  // namespace app
