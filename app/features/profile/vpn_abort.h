#pragma once

#include "runtime/task.h"

namespace rt {
class ProviderContainer;
}

namespace app {

// Stops a running or starting VPN connection through the connect flow and
// completes when it is down; nothing to stop completes at once. Never
// throws: leaving the account goes on whatever happens here.
rt::Task<void> abortVpnConnection(rt::ProviderContainer* container);

}  // namespace app
