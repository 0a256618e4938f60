#pragma once

#include <memory>

#include "proxy_core/features/config_option/config_option_repository.h"
#include "runtime/provider/provider.h"

namespace proxy_core {

std::shared_ptr<ConfigOptionRepository> makeConfigOptionRepository(rt::Ref& ref);

// Needs the preferences store open; reads the current option record,
// waiting while it is being computed.
inline const rt::Provider<std::shared_ptr<ConfigOptionRepository>> configOptionRepositoryProvider(
    "configOptionRepositoryProvider", &makeConfigOptionRepository);

}  // namespace proxy_core
