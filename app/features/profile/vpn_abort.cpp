/*
 * Asks the core's connection, the app's own VPN state and the busy flag whether anything needs
 * stopping, then awaits the connect flow's stop and swallows whatever is thrown on the way.
 */
#include "app/features/profile/vpn_abort.h"

#include "app/features/connect/flow/vpn_connection_busy.h"
#include "app/features/connect/flow/vpn_connection_provider.h"
#include "app/features/connect/state/vpn_state_notifier.h"
#include "proxy_core/features/connection/notifier/connection_notifier.h"
#include "runtime/provider/provider_container.h"

namespace app {

namespace {

bool somethingRuns(rt::ProviderContainer& c) {
  const auto core = c.read(proxy_core::connectionNotifierProvider);
  // Without a value from the core, the answer rests on the app's two states below.
  if (const auto* status = core.valueOrNull();
      status && (status->isConnected() || status->is<proxy_core::Connecting>()))
    return true;
  return c.read(vpnStateProvider).status != VpnStatus::disconnected || c.read(vpnConnectionBusyProvider);
}

}  // namespace

rt::Task<void> abortVpnConnection(rt::ProviderContainer* c) {
  try {
    if (!somethingRuns(*c)) co_return;
    // Lives in the coroutine frame, so the hold spans the whole await of stop().
    auto hold = c->hold(vpnConnectionProviderProvider);
    auto flow = c->notifier(vpnConnectionProviderProvider);
    auto stop = flow->stop();
    co_await stop;
  } catch (...) {
  }
}

}  // namespace app
