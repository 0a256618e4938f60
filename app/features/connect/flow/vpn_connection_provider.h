#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include "app/features/connect/flow/shared_completion.h"
#include "app/features/connect/state/connect_tap.h"
#include "app/features/connect/state/vpn_status.h"
#include "runtime/provider/provider.h"

namespace app {

struct Region;

// The road of one connection from the user's tap to the running engine:
// node request, registrations, engine configuration, options, profile,
// connect. Also stops, switches the mode and reconnects after a pick.
// Nothing here fails: the outcome shows in VpnState, the proxy core's
// status, dialogs and short messages.
// It has no value of its own.
struct VpnConnectionIdle {
  bool operator==(const VpnConnectionIdle&) const = default;
};

class VpnConnectionProvider : public rt::AsyncNotifier<VpnConnectionIdle> {
 public:
  static constexpr rt::Millis kStopDelay{1000};
  static constexpr rt::Millis kModeNoticeDuration{1200};
  // How long the flow waits for the proxy core to report disconnected
  // before it connects.
  static constexpr rt::Millis kDisconnectWait{10'000};

  rt::Task<VpnConnectionIdle> build() override;

  // Decides by the VPN state alone, as while the proxy core is down.
  rt::Task<void> toggle();
  // A press on the connect button: the one table (connectTapAction) decides
  // by the proxy core's status and the VPN state.
  rt::Task<void> press(bool optionsChanged);
  rt::Task<void> stop();
  rt::Task<void> switchModeAndReconnect(VpnMode mode);
  rt::Task<void> connectAfterNodeSelected();
  bool isConnected() const;
  // The flow from the node request on, as part of the running flow.
  rt::Task<void> startVpnConnection(QString isoCode);

 private:
  using Self = std::shared_ptr<VpnConnectionProvider>;
  static rt::Task<void> runStop(Self self);
  static rt::Task<void> runTap(Self self, ConnectTapAction action);
  static rt::Task<void> connectFlow(Self self);
  static rt::Task<void> startFlow(Self self, std::uint64_t generation, QString isoCode);
  static rt::Task<void> registerAndConnect(Self self, std::uint64_t generation, nlohmann::json data);
  static rt::Task<std::optional<Region>> awaitSelectedRegion(rt::ProviderContainer* c);

  bool stale(std::uint64_t generation) const { return generation != generation_; }
  void beginWork();
  void endWork();
  void listenToActiveOutbound();

  rt::ProviderContainer* container_ = nullptr;
  std::shared_ptr<SharedCompletion> pendingStop_;
  // Each flow and stop takes the next number; an older flow that finds a
  // newer number after an await stops without touching anything.
  std::uint64_t generation_ = 0;
  int running_ = 0;
  bool listening_ = false;
};

inline const rt::AsyncNotifierProvider<VpnConnectionProvider> vpnConnectionProviderProvider(
    "vpnConnectionProviderProvider", rt::Lifetime::AutoDispose);

}  // namespace app
