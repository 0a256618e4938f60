#pragma once

#include <optional>

#include "proxy_core/features/profile/model/profile_entity.h"
#include "runtime/provider/provider.h"

namespace proxy_core {

// The active profile or none, kept current as the table changes; an error
// while the repository is not ready or the watch fails.
class ActiveProfile : public rt::StreamNotifier<std::optional<ProfileEntity>> {
 public:
  rt::ValueStream<std::optional<ProfileEntity>> build() override;
};

inline const rt::StreamNotifierProvider<ActiveProfile> activeProfileProvider("activeProfileProvider");

}  // namespace proxy_core
