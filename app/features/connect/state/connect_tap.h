#pragma once

#include "app/features/connect/state/vpn_status.h"
#include "proxy_core/features/connection/model/connection_status.h"
#include "runtime/async_value.h"

namespace app {

// The proxy core's status as a press on the connect button sees it.
enum class CoreForPress {
  unknown,    // no status reported yet
  down,       // disconnected (with or without a failure), or the status failed
  connected,  // connected
  changing,   // connecting or disconnecting
};

CoreForPress coreForPress(const rt::AsyncValue<proxy_core::ConnectionStatus>& status);

// What a press does. The one table of a press: the proxy core's status picks
// the row; while the core is down, the VPN state picks the connect flow's step.
//
//   core       VPN state      action
//   unknown    any            none
//   changing   any            none
//   connected  any            disconnect (reconnect when the options changed)
//   down       disconnected   connectFlow
//   down       connecting     stopThenConnect (the running flow goes stale)
//   down       connected      stop
//   down       disconnecting  awaitStopThenConnect
enum class ConnectTapAction {
  none,
  connectFlow,
  stop,
  stopThenConnect,
  awaitStopThenConnect,
  reconnect,   // connected with changed options: reconnect with the active profile
  disconnect,  // connected: the proxy core toggles off
};

ConnectTapAction connectTapAction(CoreForPress core, VpnStatus vpn, bool optionsChanged);

inline ConnectTapAction connectTapAction(const rt::AsyncValue<proxy_core::ConnectionStatus>& status, VpnStatus vpn,
                                         bool optionsChanged) {
  return connectTapAction(coreForPress(status), vpn, optionsChanged);
}

}  // namespace app
