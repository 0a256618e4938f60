#pragma once

#include "app/core/network/interceptor.h"

namespace app {

class DioClient;

// Form data to JSON, the public parameters as headers, the bearer token.
class PublicParamsInterceptor final : public Interceptor {
 public:
  explicit PublicParamsInterceptor(const DioClient& client) : client_(client) {}
  rt::Task<RequestOptions> onRequest(RequestOptions options) override;

 private:
  const DioClient& client_;
};

}  // namespace app
