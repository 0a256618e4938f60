#pragma once

#include <optional>

#include "proxy_core/features/connection/model/connection_status.h"
#include "runtime/async_value.h"
#include "runtime/provider/provider.h"

namespace app {

// The call on VpnState that follows one new value of the proxy core's status.
enum class MirrorStep { setConnecting, markConnected, setDisconnecting, markDisconnected };

// A failure or a load carries the last status before it; a failure with no
// earlier status maps to nothing, a load with none to disconnected.
std::optional<MirrorStep> mirrorStepFor(const rt::AsyncValue<proxy_core::ConnectionStatus>& status);

// The mirror has no value of its own.
struct VpnStateMirror {
  bool operator==(const VpnStateMirror&) const = default;
};

// Moves VpnState along every new value of the proxy core's status, from its
// first read for the life of the container. The connect flow and the home
// page read it, so it runs whichever tab is visible.
extern const rt::Provider<VpnStateMirror> vpnStateMirrorProvider;

}  // namespace app
