/*
 * Signs a request before it goes out: onRequest gathers its inputs, takes the current time and
 * stores that time and the digest from sign as two headers. A header already on the request wins
 * over the client's public parameter for the same input.
 */
#include "app/core/network/signature_interceptor.h"

#include <QCryptographicHash>

#include "app/core/network/dio_client.h"
#include "runtime/clock.h"

namespace app {

QString SignatureInterceptor::sign(const QString& channel, const QString& appKey, const QString& deviceId,
                                   const QString& platform, const QString& ts, const QString& secret) {
  // Joined without separators, so the order is part of the result. A missing input adds nothing.
  const QString base = channel + appKey + deviceId + platform + ts + secret;
  return QString::fromLatin1(QCryptographicHash::hash(base.toUtf8(), QCryptographicHash::Md5).toHex());
}

rt::Task<RequestOptions> SignatureInterceptor::onRequest(RequestOptions options) {
  const QString& secret = client_.signSecret();
  if (secret.isEmpty()) co_return options;

  const auto& params = client_.publicParams();
  const auto pick = [&](const char* header, const char* param) {
    const QString value = options.headers.value(QString::fromLatin1(header));
    return value.isEmpty() ? params.value(QString::fromLatin1(param)).toString() : value;
  };
  const QString appKey = pick("X-App-Key", "app_key");
  const QString platform = pick("X-App-Platform", "platform");
  const QString deviceId = pick("X-App-Device-Id", "device_id");
  const QString channel = pick("X-App-Ad-Channel", "ad_channel");

  // The header and the digest share this one reading; a second clock call could differ by a
  // millisecond and break the match.
  const QString ts = QString::number(rt::Clock::instance().epochMillis());
  options.headers.set(QStringLiteral("X-App-Ts"), ts);
  options.headers.set(QStringLiteral("X-App-Sg"), sign(channel, appKey, deviceId, platform, ts, secret));
  co_return options;
}

}  // namespace app
