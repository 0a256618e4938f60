#pragma once

#include "runtime/clock.h"
#include "runtime/provider/provider.h"

namespace app {

// Waits until the proxy core reports disconnected, at most `limit`; answers
// whether it did.
rt::Task<bool> waitForCoreDisconnected(rt::ProviderContainer* c, rt::Millis limit);

// Waits until no profile add runs, at most `limit`.
rt::Task<bool> waitForProfileAddIdle(rt::ProviderContainer* c, rt::Millis limit);

// Waits until the active profile is another one than `previousId`, at most
// `limit`; answers the new active profile id, or none.
rt::Task<std::optional<QString>> waitForActiveProfileChange(rt::ProviderContainer* c, std::optional<QString> previousId,
                                                            rt::Millis limit);

}  // namespace app
