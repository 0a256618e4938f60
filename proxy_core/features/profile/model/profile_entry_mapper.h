#pragma once

#include "proxy_core/core/database/tables/profile_entry.h"
#include "proxy_core/features/profile/model/profile_entity.h"

namespace proxy_core {

// The profile that a stored row describes; throws for a remote row without "url".
class ProfileEntryMapper {
 public:
  static ProfileEntity toEntity(const ProfileEntry& row);
};

}  // namespace proxy_core
