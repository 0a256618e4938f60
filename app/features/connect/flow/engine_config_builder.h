#pragma once

#include <nlohmann/json.hpp>
#include <vector>

#include "app/features/connect/flow/connect_settings.h"
#include "app/features/nodes/model/vpn_connection_session.h"

namespace app {

// Fixed local endpoints of the generated configuration and the options.
struct LocalPorts {
  static constexpr int mixed = 12334;
  static constexpr int tproxy = 13435;
  static constexpr int localDns = 17650;
  static constexpr int dnsInbound = 16450;
  static constexpr int controller = 16756;
};

// The whole engine configuration for the registrations, members in the
// engine's expected order. Holds node credentials and the control secret:
// never log it.
nlohmann::ordered_json buildEngineConfig(const std::vector<VpnConnectionSession>& sessions,
                                         const ConnectSettings& settings, const QString& controlSecret);

}  // namespace app
