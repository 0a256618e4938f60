/*
 * Uploads one local file in a single coroutine: it signs an upload token locally, hands the file
 * to a QiniuUploadClient and turns the outcome into the object's address. The token joins a JSON
 * policy in URL-safe Base64 with an HMAC-SHA1 over that encoded text, so no request is needed to
 * obtain it. A failure in signing or uploading does not leave as an exception: it ends as nullopt,
 * and an upload failure is logged as well.
 */
#include "app/core/upload/qiniu_uploader.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <QDebug>
#include <QFileInfo>
#include <nlohmann/json.hpp>

#include "app/core/upload/qiniu_upload_client.h"
#include "runtime/clock.h"
#include "runtime/error_text.h"
#include "runtime/settings.h"

namespace app {

QiniuUploader* QiniuUploader::_instance = nullptr;

QiniuUploader& QiniuUploader::instance() {
  if (!_instance) _instance = new QiniuUploader();
  return *_instance;
}

QByteArray QiniuUploader::_hmacSha1(const QString& data, const QString& key) {
  const QByteArray k = key.toUtf8();
  const QByteArray d = data.toUtf8();
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (!HMAC(EVP_sha1(), k.constData(), static_cast<int>(k.size()),
            reinterpret_cast<const unsigned char*>(d.constData()), static_cast<size_t>(d.size()), digest, &length))
    throw rt::Error(QStringLiteral("HMAC-SHA1 failed"));
  // The buffer fits the largest digest OpenSSL knows; only the bytes HMAC() reported are copied,
  // which is 20 for SHA-1.
  return QByteArray(reinterpret_cast<const char*>(digest), static_cast<qsizetype>(length));
}

std::optional<QString> QiniuUploader::_genUploadToken(const QString& accessKey, const QString& bucket,
                                                      const QString& key, const QString& secretKey) {
  try {
    // The clock counts milliseconds and the deadline whole seconds: 1700000000500 ms gives
    // 1700000000 + 3600 = 1700003600.
    const std::int64_t deadline = rt::Clock::instance().epochMillis() / 1000 + 3600;
    nlohmann::ordered_json policy;
    policy["scope"] = (bucket + u':' + key).toStdString();
    policy["deadline"] = deadline;
    const QByteArray encodedPolicy = QByteArray::fromStdString(policy.dump()).toBase64(QByteArray::Base64UrlEncoding);
    // The signature covers the Base64 text, not the raw JSON, so the token must carry exactly this
    // encodedPolicy string. Encoding the policy again in another form would no longer match.
    const QByteArray signature =
        _hmacSha1(QString::fromLatin1(encodedPolicy), secretKey).toBase64(QByteArray::Base64UrlEncoding);
    return accessKey + u':' + QString::fromLatin1(signature) + u':' + QString::fromLatin1(encodedPolicy);
  } catch (...) {
    return std::nullopt;
  }
}

rt::Task<std::optional<QString>> QiniuUploader::uploadFile(QiniuRuntimeConfig config, QString filePath, QString key) {
  const auto token = _genUploadToken(config.accessKey, config.bucket, key, config.secretKey);
  if (!token || token->isEmpty()) co_return std::nullopt;

  QiniuPutOptions options;
  options.key = key;
  options.forceDirect = false;
  options.partSize = qint64{4} * 1024 * 1024;
  options.maxConcurrentParts = 5;

  std::optional<QString> failure;
  try {
    const QFileInfo info(filePath);
    if (!info.isFile()) throw rt::Error(QStringLiteral("no such file: %1").arg(filePath));
    qDebug().noquote() << QStringLiteral("[Qiniu] start upload key=") + key + QStringLiteral(" size=") +
                              QString::number(info.size());
    // A local of the coroutine, so the client stays alive in its frame while putFile() is awaited.
    QiniuUploadClient client(rt::Settings::instance().text(QStringLiteral("upload_host")));
    const auto answer = co_await client.putFile(filePath, *token, options);
    qDebug().noquote() << QStringLiteral("[Qiniu] upload done key=") + answer.key + QStringLiteral(" hash=") +
                              answer.hash;
  } catch (...) {
    failure = rt::describeError(std::current_exception());
  }
  if (failure) {
    qDebug().noquote() << QStringLiteral("[Qiniu] upload error: ") + *failure;
    co_return std::nullopt;
  }
  co_return config.httpsDomain + u'/' + key;
}

}  // namespace app
