#pragma once

#include <QString>

#include "app/features/connect/flow/connect_settings.h"
#include "app/features/connect/state/vpn_status.h"
#include "runtime/provider/provider.h"

namespace app {

// The engine options that go with a generated configuration, written one
// after the other through their preference holders.
rt::Task<void> writeConnectOptions(rt::ProviderContainer* c, VpnMode mode, ConnectSettings settings,
                                   QString apiBaseUrl);

}  // namespace app
