#pragma once

#include <QString>
#include <optional>

#include "runtime/provider/provider.h"

namespace app {

struct GeneratedProfileAdd {
  bool added = false;
  // The generated profile the new one replaced as the active one.
  std::optional<QString> replacedId;
};

// Adds the generated configuration as a new profile (retrying once after an
// add that was running already) and names the generated profile it
// replaced as the active one, once the new one is active.
rt::Task<GeneratedProfileAdd> addGeneratedProfile(rt::ProviderContainer* c, QString config, QString appName);

// Deletes a replaced generated profile (row and file), so node credentials
// do not pile up one file per connect. Failures leave it in place.
rt::Task<void> deleteReplacedProfile(rt::ProviderContainer* c, QString id);

}  // namespace app
