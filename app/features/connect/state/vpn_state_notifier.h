#pragma once

#include "app/features/connect/state/vpn_state.h"
#include "runtime/clock.h"
#include "runtime/provider/provider.h"

namespace app {

// Holds the VpnState, counts the connection time while connected, and asks
// for a delay test of the active outbound when the connection comes up.
class VpnStateNotifier : public rt::Notifier<VpnState> {
 public:
  VpnState build() override;

  void setConnecting();
  void setDisconnecting();
  // Starts the clock and requests a delay test; while already connected it
  // changes nothing (one clock, one start).
  void markConnected();
  void markDisconnected();
  void switchMode(VpnMode mode);

 private:
  void scheduleTick();
  void tick();

  // One clock: the time counts from this monotonic start, so late or
  // coalesced ticks never drift.
  std::chrono::steady_clock::time_point connectedSince_{};
  rt::Subscription timer_;
};

inline const rt::NotifierProvider<VpnStateNotifier> vpnStateProvider("vpnStateProvider");

}  // namespace app
