#pragma once

#include "app/core/network/interceptor.h"

namespace app {

class DioClient;

// A 401 answer ends the current sign-in: the installed hook, the sign-in
// keys, then the log-in page. Concurrent 401s of one sign-in sign out once.
class UnauthorizedInterceptor final : public Interceptor {
 public:
  explicit UnauthorizedInterceptor(DioClient& client) : client_(client) {}
  rt::Task<HttpError> onError(HttpError error) override;

 private:
  rt::Task<void> clearSignIn();
  DioClient& client_;
};

}  // namespace app
