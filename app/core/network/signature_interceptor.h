#pragma once

#include "app/core/network/interceptor.h"

namespace app {

class DioClient;

// "X-App-Ts" and "X-App-Sg": the MD5 of channel, app key, device id,
// platform, time stamp and secret. Skipped while no secret is set.
class SignatureInterceptor final : public Interceptor {
 public:
  explicit SignatureInterceptor(const DioClient& client) : client_(client) {}
  rt::Task<RequestOptions> onRequest(RequestOptions options) override;

  static QString sign(const QString& channel, const QString& appKey, const QString& deviceId, const QString& platform,
                      const QString& ts, const QString& secret);

 private:
  const DioClient& client_;
};

}  // namespace app
