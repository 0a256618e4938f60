#pragma once

#include "proxy_core/features/connection/model/connection_status.h"
#include "runtime/async_value.h"

namespace app {

// What a press of the connect button does, by the proxy core's status as
// the page last saw it.
enum class ConnectTapAction {
  none,         // no status yet, or connecting / disconnecting
  connectFlow,  // the app's connect flow (a failure, or disconnected)
  reconnect,    // connected with changed options: reconnect with the active profile
  disconnect,   // connected: the proxy core toggles off
};

ConnectTapAction connectTapAction(const rt::AsyncValue<proxy_core::ConnectionStatus>& status, bool optionsChanged);

}  // namespace app
