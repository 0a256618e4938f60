#pragma once

#include <QString>

#include "runtime/provider/provider.h"

namespace app {

// Adds the generated configuration as a new profile (retrying once after an
// add that was running already) and, once the new profile is active,
// deletes the generated profile it replaced, so node credentials do not
// pile up one file per connect. Answers whether the profile was stored.
rt::Task<bool> addGeneratedProfile(rt::ProviderContainer* c, QString config, QString appName);

}  // namespace app
