/*
 * Gives a status two texts: toString names the case, and format is the upper-case form that the
 * notifier logs. Both fall through to disconnecting as the last case, so a state added to the
 * union would print as that until it gets its own branch.
 */
#include "proxy_core/features/connection/model/connection_status.h"

namespace proxy_core {

QString ConnectionStatus::toString() const {
  if (auto* d = as<Disconnected>()) {
    return QStringLiteral("ConnectionStatus.disconnected(connectionFailure: ") +
           (d->connectionFailure ? d->connectionFailure->toString() : QStringLiteral("null")) + QStringLiteral(")");
  }
  if (is<Connecting>()) return QStringLiteral("ConnectionStatus.connecting()");
  if (is<Connected>()) return QStringLiteral("ConnectionStatus.connected()");
  return QStringLiteral("ConnectionStatus.disconnecting()");
}

QString ConnectionStatus::format() const {
  if (auto* d = as<Disconnected>()) {
    // Only a disconnect that carries a failure reads as one.
    return d->connectionFailure ? QStringLiteral("CONNECTION FAILURE: ") + d->connectionFailure->toString()
                                : QStringLiteral("DISCONNECTED");
  }
  if (is<Connecting>()) return QStringLiteral("CONNECTING");
  if (is<Connected>()) return QStringLiteral("CONNECTED");
  return QStringLiteral("DISCONNECTING");
}

}  // namespace proxy_core
