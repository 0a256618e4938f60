#pragma once

#include <memory>

#include "proxy_core/core/database/app_database.h"
#include "runtime/provider/provider.h"

namespace proxy_core {

std::shared_ptr<AppDatabase> makeAppDatabase(rt::Ref& ref);

// The one database of the process; creating it does not touch the file.
inline const rt::Provider<std::shared_ptr<AppDatabase>> appDatabaseProvider("appDatabaseProvider", &makeAppDatabase);

}  // namespace proxy_core
