/*
 * Turns a press on the connect button into one action, without side effects. The core's status is
 * first reduced to four cases; a connected or unsettled core decides alone, and only a core that
 * is down lets the VPN state choose.
 */
#include "app/features/connect/state/connect_tap.h"

namespace app {

CoreForPress coreForPress(const rt::AsyncValue<proxy_core::ConnectionStatus>& status) {
  // Checked before the value because a failed status can still carry the last one: an error after
  // connected counts as down, not connected.
  if (status.hasError()) return CoreForPress::down;
  const auto* s = status.valueOrNull();
  if (!s) return CoreForPress::unknown;
  if (s->isDisconnected()) return CoreForPress::down;
  if (s->isConnected()) return CoreForPress::connected;
  return CoreForPress::changing;
}

ConnectTapAction connectTapAction(CoreForPress core, VpnStatus vpn, bool optionsChanged) {
  switch (core) {
    case CoreForPress::unknown:
    case CoreForPress::changing:
      return ConnectTapAction::none;
    case CoreForPress::connected:
      return optionsChanged ? ConnectTapAction::reconnect : ConnectTapAction::disconnect;
    case CoreForPress::down:
      break;
  }
  switch (vpn) {
    case VpnStatus::disconnected:
      return ConnectTapAction::connectFlow;
    case VpnStatus::connecting:
      return ConnectTapAction::stopThenConnect;
    case VpnStatus::connected:
      return ConnectTapAction::stop;
    case VpnStatus::disconnecting:
      return ConnectTapAction::awaitStopThenConnect;
  }
  return ConnectTapAction::none;
}

}  // namespace app
