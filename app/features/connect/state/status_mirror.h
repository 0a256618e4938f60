#pragma once

#include <optional>

#include "proxy_core/features/connection/model/connection_status.h"
#include "runtime/async_value.h"

namespace app {

// The call on the home page's VpnState that follows one new value of the
// proxy core's status.
enum class MirrorStep { setConnecting, markConnected, setDisconnecting, markDisconnected };

// A failure or a load carries the last status before it; a failure with no
// earlier status maps to nothing, a load with none to disconnected.
std::optional<MirrorStep> mirrorStepFor(const rt::AsyncValue<proxy_core::ConnectionStatus>& status);

}  // namespace app
