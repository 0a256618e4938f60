#pragma once

#include <memory>

#include "proxy_core/core/http_client/dio_http_client.h"
#include "runtime/provider/provider.h"

namespace proxy_core {

std::shared_ptr<DioHttpClient> makeHttpClient(rt::Ref& ref);

// The download client for the container's life, with the app's user agent,
// routed through the engine option "mixed-port" as it changes.
inline const rt::Provider<std::shared_ptr<DioHttpClient>> httpClientProvider("httpClientProvider", &makeHttpClient);

}  // namespace proxy_core
