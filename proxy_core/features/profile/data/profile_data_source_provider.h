/*
 * Supplies the profile data source; the database is watched, so a new database leads to a new
 * source instead of one tied to the old.
 */
#pragma once

#include <memory>

#include "proxy_core/core/database/app_database_provider.h"
#include "proxy_core/features/profile/data/profile_dao.h"
#include "runtime/provider/provider.h"

namespace proxy_core {

inline const rt::Provider<std::shared_ptr<ProfileDataSource>> profileDataSourceProvider(
    "profileDataSourceProvider", [](rt::Ref& ref) -> std::shared_ptr<ProfileDataSource> {
      return std::make_shared<ProfileDao>(ref.watch(appDatabaseProvider));
    });

}  // namespace proxy_core
