#pragma once

#include <QString>
#include <optional>

#include "app/features/connect/state/vpn_status.h"

namespace app {

// The home page's own view of the VPN connection.
struct VpnState {
  VpnStatus status = VpnStatus::disconnected;
  QString currentNode;
  QString currentIp;
  VpnMode mode = VpnMode::fast;
  QString connectionTime = QStringLiteral("00:00:00");
  int uploadSpeed = 0;
  int downloadSpeed = 0;
  int ping = 0;

  VpnState copyWith(std::optional<VpnStatus> status = std::nullopt, std::optional<VpnMode> mode = std::nullopt,
                    std::optional<QString> connectionTime = std::nullopt) const;
  QString toString() const;
  bool operator==(const VpnState&) const = default;

  // "HH:MM:SS" of a number of seconds (hours take three digits from 100 on).
  static QString formatDuration(qint64 seconds);
};

std::size_t qHash(const VpnState& s, std::size_t seed = 0);

}  // namespace app
