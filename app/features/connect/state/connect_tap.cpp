#include "app/features/connect/state/connect_tap.h"

namespace app {

ConnectTapAction connectTapAction(const rt::AsyncValue<proxy_core::ConnectionStatus>& status, bool optionsChanged) {
  if (status.hasError()) return ConnectTapAction::connectFlow;
  const auto* s = status.valueOrNull();
  if (!s) return ConnectTapAction::none;
  if (s->isDisconnected()) return ConnectTapAction::connectFlow;
  if (s->isConnected()) return optionsChanged ? ConnectTapAction::reconnect : ConnectTapAction::disconnect;
  return ConnectTapAction::none;
}

}  // namespace app
