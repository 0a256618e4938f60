#pragma once

#include "app/core/network/interceptor.h"

namespace app {

class DioClient;

// Replaces an encrypted "data" text of a 200 answer by its plain value.
// Anything it cannot decrypt goes on unchanged.
class DecryptInterceptor final : public Interceptor {
 public:
  explicit DecryptInterceptor(const DioClient& client) : client_(client) {}
  rt::Task<HttpAnswer> onResponse(HttpAnswer answer) override;

 private:
  void decrypt(HttpAnswer& answer) const;
  const DioClient& client_;
};

}  // namespace app
