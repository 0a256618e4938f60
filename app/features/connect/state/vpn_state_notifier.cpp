/*
 * Moves the VPN state between its statuses and runs the connection clock. markConnected stores the
 * start and schedules the first tick; each tick writes the time and schedules the next, until
 * another status cancels the timer.
 */
#include "app/features/connect/state/vpn_state_notifier.h"

#include "proxy_core/features/proxy/notifier/active_proxy_notifier.h"

namespace app {

VpnState VpnStateNotifier::build() {
  // The timer callback captures this, so it must not outlive the notifier.
  ref().onDispose([this] { timer_.cancel(); });
  return VpnState{};
}

void VpnStateNotifier::setConnecting() {
  if (state().status == VpnStatus::connecting) return;
  timer_.cancel();
  setState(state().copyWith(VpnStatus::connecting));
}

void VpnStateNotifier::setDisconnecting() {
  if (state().status == VpnStatus::disconnecting) return;
  // Only the ticking ends here; the last connection time stays in the state until markDisconnected
  // resets it.
  timer_.cancel();
  setState(state().copyWith(VpnStatus::disconnecting));
}

void VpnStateNotifier::markConnected() {
  if (state().status == VpnStatus::connected) return;
  setState(state().copyWith(VpnStatus::connected, std::nullopt, QStringLiteral("00:00:00")));
  // Set before scheduleTick, which measures from it.
  connectedSince_ = ref().clock().now();
  scheduleTick();

  // The delay test of the active outbound, when the core already reports one.
  const auto active = ref().read(proxy_core::activeProxyNotifierProvider);
  if (active.hasData() && !active.valueOrNull()->tag.isEmpty())
    ref().notifier(proxy_core::activeProxyNotifierProvider)->urlTest(active.valueOrNull()->tag);
}

void VpnStateNotifier::markDisconnected() {
  timer_.cancel();
  setState(state().copyWith(VpnStatus::disconnected, std::nullopt, QStringLiteral("00:00:00")));
}

void VpnStateNotifier::switchMode(VpnMode mode) { setState(state().copyWith(std::nullopt, mode)); }

void VpnStateNotifier::scheduleTick() {
  // The next whole second after the start.
  const auto elapsed = ref().clock().now() - connectedSince_;
  // At 2.3 s elapsed the target is 3 s and the wait 700 ms. At 2.9996 s the wait truncates to 0,
  // so the minimum of 1 ms applies.
  const auto next = std::chrono::duration_cast<std::chrono::seconds>(elapsed) + std::chrono::seconds(1);
  const auto wait = std::chrono::duration_cast<rt::Millis>(next - elapsed);
  timer_ = ref().clock().startTimer(std::max(wait, rt::Millis(1)), [this] { tick(); });
}

void VpnStateNotifier::tick() {
  if (!mounted() || state().status != VpnStatus::connected) return;
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(ref().clock().now() - connectedSince_).count();
  setState(state().copyWith(std::nullopt, std::nullopt, VpnState::formatDuration(seconds)));
  scheduleTick();
}

}  // namespace app
