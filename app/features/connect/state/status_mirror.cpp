#include "app/features/connect/state/status_mirror.h"

namespace app {

std::optional<MirrorStep> mirrorStepFor(const rt::AsyncValue<proxy_core::ConnectionStatus>& status) {
  const auto* s = status.valueOrNull();
  if (!s) {
    if (status.hasError()) return std::nullopt;
    return MirrorStep::markDisconnected;
  }
  if (s->is<proxy_core::Connecting>()) return MirrorStep::setConnecting;
  if (s->is<proxy_core::Connected>()) return MirrorStep::markConnected;
  if (s->is<proxy_core::Disconnecting>()) return MirrorStep::setDisconnecting;
  return MirrorStep::markDisconnected;
}

}  // namespace app
