#pragma once

#include "app/core/network/interceptor.h"

namespace app {

// Writes requests, answer bodies and errors to the debug console, with every
// credential masked.
class LogInterceptor final : public Interceptor {
 public:
  rt::Task<RequestOptions> onRequest(RequestOptions options) override;
  rt::Task<HttpAnswer> onResponse(HttpAnswer answer) override;
  rt::Task<HttpError> onError(HttpError error) override;
};

}  // namespace app
