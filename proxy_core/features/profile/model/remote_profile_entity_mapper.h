#pragma once

#include "proxy_core/core/database/tables/profile_entries_companion.h"
#include "proxy_core/features/profile/model/profile_entity.h"

namespace proxy_core {

// A patch of only the six subscription columns (null when the profile has none).
class RemoteProfileEntityMapper {
 public:
  static ProfileEntriesCompanion subInfoPatch(const RemoteProfileEntity& entity);
};

}  // namespace proxy_core
