#pragma once

#include "proxy_core/core/database/tables/profile_entries_companion.h"
#include "proxy_core/features/profile/model/profile_entity.h"

namespace proxy_core {

// Values for inserting a new row of a profile.
class ProfileEntityMapper {
 public:
  static ProfileEntriesCompanion toEntry(const ProfileEntity& entity);
};

}  // namespace proxy_core
