/*
 * Keeps VpnState in step with the proxy core. A listener on the core's status passes each new
 * value to follow, which has mirrorStepFor choose a step and then makes the matching call on the
 * VpnState notifier.
 */
#include "app/features/connect/state/status_mirror.h"

#include "app/features/connect/state/vpn_state_notifier.h"
#include "proxy_core/features/connection/notifier/connection_notifier.h"

namespace app {

std::optional<MirrorStep> mirrorStepFor(const rt::AsyncValue<proxy_core::ConnectionStatus>& status) {
  const auto* s = status.valueOrNull();
  if (!s) {
    // A failure without an earlier status tells nothing about the connection, so VpnState stays as
    // it is.
    if (status.hasError()) return std::nullopt;
    return MirrorStep::markDisconnected;
  }
  if (s->is<proxy_core::Connecting>()) return MirrorStep::setConnecting;
  if (s->is<proxy_core::Connected>()) return MirrorStep::markConnected;
  if (s->is<proxy_core::Disconnecting>()) return MirrorStep::setDisconnecting;
  // What remains is a disconnected status, with or without a failure.
  return MirrorStep::markDisconnected;
}

namespace {

void follow(rt::ProviderContainer* c, const rt::AsyncValue<proxy_core::ConnectionStatus>& status) {
  const auto step = mirrorStepFor(status);
  if (!step) return;
  auto vpn = c->notifier(vpnStateProvider);
  switch (*step) {
    case MirrorStep::setConnecting:
      vpn->setConnecting();
      break;
    case MirrorStep::markConnected:
      vpn->markConnected();
      break;
    case MirrorStep::setDisconnecting:
      vpn->setDisconnecting();
      break;
    case MirrorStep::markDisconnected:
      vpn->markDisconnected();
      break;
  }
}

}  // namespace

const rt::Provider<VpnStateMirror> vpnStateMirrorProvider("vpnStateMirrorProvider", [](rt::Ref& ref) {
  // The callback keeps the container pointer, not the ref, and looks up the notifier anew for each
  // value.
  auto* c = &ref.container();
  ref.listen(proxy_core::connectionNotifierProvider,
             [c](auto, const rt::AsyncValue<proxy_core::ConnectionStatus>& next) { follow(c, next); });
  return VpnStateMirror{};
});

}  // namespace app
