#pragma once

#include "app/core/network/dio_client.h"
#include "runtime/provider/provider.h"

namespace app {

// The API client as the providers reach it: the process-wide instance,
// replaced in tests by a client of their own.
inline const rt::Provider<DioClient*> dioClientProvider("dioClientProvider",
                                                        [](rt::Ref&) { return &DioClient::instance(); });

}  // namespace app
