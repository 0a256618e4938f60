/*
 * Offers the engine service through a provider; as an inline variable it is one object across the
 * including sources.
 */
#pragma once

#include <memory>

#include "proxy_core/singbox/service/singbox_service.h"
#include "runtime/provider/provider.h"

namespace proxy_core {

// The engine service, one for the container's life.
inline const rt::Provider<std::shared_ptr<SingboxService>> singboxServiceProvider("singboxServiceProvider",
                                                                                  [](rt::Ref&) {
                                                                                    // create() only constructs the service, so init() is
                                                                                    // still up to whoever reads the provider.
                                                                                    return SingboxService::create();
                                                                                  });

}  // namespace proxy_core
