/*
 * Uploads one local file to the object storage, either as a single form request or in parts.
 * putFile() checks the file and picks the way by size. The multi-part way opens an upload, lets
 * several partWorker() coroutines send parts from one shared PartRun, then completes the upload,
 * or cancels it if a part failed. Every request goes through call(), which returns for status 200
 * and throws otherwise, so callers handle just the good answer.
 */
#include "app/core/upload/qiniu_upload_client.h"

#include <qcoro/qcoronetworkreply.h>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>
#include <QUuid>
#include <vector>

#include "runtime/error_text.h"
#include "runtime/json_reader.h"

namespace app {

namespace {

// Limits the time without any bytes moving, not the length of the whole transfer, so a large part
// on a slow line can take longer.
constexpr int kTransferTimeoutMs = 60000;

// The coroutine may resume from inside one of the reply's own signals, where deleting it directly
// would be unsafe; deleteLater() leaves that to the event loop.
struct LaterDeleter {
  void operator()(QObject* o) const { o->deleteLater(); }
};

// Uses "-" and "_" in place of "+" and "/", so an encoded key stays one path segment: "a.png"
// becomes "YS5wbmc=", padding included.
QByteArray urlSafeBase64(const QByteArray& bytes) { return bytes.toBase64(QByteArray::Base64UrlEncoding); }

// The bucket named by the token's put policy (the multi-part paths carry it).
QString bucketOf(const QString& token) {
  const QStringList parts = token.split(u':');
  if (parts.size() != 3) throw rt::Error(QStringLiteral("malformed upload token"));
  auto decoded = QByteArray::fromBase64Encoding(
      parts[2].toLatin1(), QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
  // Bad base64 gives empty text, which does not parse as an object and so ends in the same
  // "malformed" error below.
  const QByteArray text = decoded ? decoded.decoded : QByteArray();
  const auto policy = rt::json_reader::tryParse(rt::json_reader::view(text)).value_or(nlohmann::json());
  if (!policy.is_object() || !policy.contains("scope") || !policy["scope"].is_string())
    throw rt::Error(QStringLiteral("malformed upload token"));
  const auto scope = QString::fromStdString(policy["scope"].get<std::string>());
  // The scope may be a bucket alone or bucket and key: "photos:a.png" and "photos" both give
  // "photos".
  return scope.section(u':', 0, 0);
}

QByteArray readPart(const QString& path, qint64 offset, qint64 length) {
  // Each call opens its own handle, so parallel workers do not disturb each other's file position.
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) throw rt::Error(QStringLiteral("cannot read %1: %2").arg(path, f.errorString()));
  if (!f.seek(offset)) throw rt::Error(QStringLiteral("cannot read %1: %2").arg(path, f.errorString()));
  QByteArray data = f.read(length);
  // Catches a file that shrank after its size was taken.
  if (data.size() != length) throw rt::Error(QStringLiteral("cannot read %1: short read").arg(path));
  return data;
}

QString serviceError(const nlohmann::json& body) {
  if (body.is_object() && body.contains("error") && body["error"].is_string())
    return QString::fromStdString(body["error"].get<std::string>());
  return {};
}

}  // namespace

// State shared by the workers of one upload. They take turns at co_await rather than run in
// parallel threads, so the fields have no lock. etags[i] belongs to part i + 1, and a set failure
// stops further parts from being started.
struct QiniuUploadClient::PartRun {
  QString filePath;
  QString url;  // .../uploads/<id>
  QString token;
  qint64 size = 0;
  qint64 partSize = 0;
  int total = 0;
  int next = 0;
  std::vector<QString> etags;
  std::optional<QString> failure;
};

// Paths are appended with a leading slash, so trailing ones are cut here. An empty host is
// accepted and refused in putFile().
QiniuUploadClient::QiniuUploadClient(QString uploadHost) : host_(std::move(uploadHost)) {
  while (host_.endsWith(u'/')) host_.chop(1);
}

QiniuUploadClient::~QiniuUploadClient() = default;

rt::Task<QiniuPutResult> QiniuUploadClient::putFile(QString filePath, QString token, QiniuPutOptions options) {
  if (host_.isEmpty()) throw rt::Error(QStringLiteral("no upload host set"));
  const QFileInfo info(filePath);
  if (!info.isFile() || !info.isReadable()) throw rt::Error(QStringLiteral("cannot read %1").arg(filePath));
  const qint64 size = info.size();
  // With the default 4194304 bytes, a file one byte smaller goes as a form and one of exactly that
  // size as a single part. A part size of zero or less also ends here, which keeps it out of the
  // division in multipartUpload().
  if (options.forceDirect || options.partSize <= 0 || size < options.partSize)
    co_return co_await formUpload(std::move(filePath), std::move(token), options.key);
  co_return co_await multipartUpload(std::move(filePath), size, std::move(token), std::move(options));
}

rt::Task<QiniuPutResult> QiniuUploadClient::formUpload(QString filePath, QString token, QString key) {
  QFile file(filePath);
  if (!file.open(QIODevice::ReadOnly))
    throw rt::Error(QStringLiteral("cannot read %1: %2").arg(filePath, file.errorString()));
  // The whole file is held in memory, and copied again into the body, so forceDirect on a large
  // file is costly.
  const QByteArray content = file.readAll();
  file.close();

  // Random for each request, since the content is not searched for the boundary.
  const QByteArray boundary = "----qiniu" + QUuid::createUuid().toByteArray(QUuid::Id128);
  const auto field = [&](const QByteArray& name, const QByteArray& value) {
    return "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value + "\r\n";
  };
  QByteArray fileName = QFileInfo(filePath).fileName().toUtf8();
  // Keeps the name inside its quoted header value: a"b.png is sent as a%22b.png, and line breaks
  // are removed.
  fileName.replace('"', "%22").replace('\r', "").replace('\n', "");
  QByteArray body = field("token", token.toUtf8()) + field("key", key.toUtf8());
  body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"" + fileName +
          "\"\r\nContent-Type: application/octet-stream\r\n\r\n" + content + "\r\n--" + boundary + "--\r\n";

  // The token already travels as a form field, so it is left empty here and call() adds no
  // Authorization header.
  const auto answer = co_await call("POST", host_, QString(), body, "multipart/form-data; boundary=" + boundary);
  QiniuPutResult result;
  result.key = QString::fromStdString(answer.body.value("key", std::string()));
  result.hash = QString::fromStdString(answer.body.value("hash", std::string()));
  co_return result;
}

rt::Task<QiniuPutResult> QiniuUploadClient::multipartUpload(QString filePath, qint64 size, QString token,
                                                            QiniuPutOptions options) {
  // Read before the first request, so a malformed token fails without opening an upload.
  const QString bucket = bucketOf(token);
  const QString base = host_ + QStringLiteral("/buckets/") + QString::fromLatin1(QUrl::toPercentEncoding(bucket)) +
                       QStringLiteral("/objects/") + QString::fromLatin1(urlSafeBase64(options.key.toUtf8())) +
                       QStringLiteral("/uploads");

  const auto started = co_await call("POST", base, token, QByteArray(), "application/json");
  const auto id = QString::fromStdString(started.body.value("uploadId", std::string()));
  if (id.isEmpty()) throw rt::Error(QStringLiteral("the upload service gave no upload id"));

  auto run = std::make_shared<PartRun>();
  run->filePath = filePath;
  run->url = base + u'/' + id;
  run->token = token;
  run->size = size;
  run->partSize = options.partSize;
  // Rounds up: 10 MiB in parts of 4 MiB makes 3. The size is at least one part here, so the total
  // is never 0.
  run->total = static_cast<int>((size + options.partSize - 1) / options.partSize);
  run->etags.resize(run->total);

  std::vector<rt::Task<void>> workers;
  // At least one worker even if the option is 0 or negative, and no more than there are parts.
  const int count = std::min(std::max(options.maxConcurrentParts, 1), run->total);
  workers.reserve(count);
  for (int i = 0; i < count; ++i) workers.push_back(partWorker(run));
  // All workers are awaited before the failure is looked at, so no part is still being sent when
  // the upload is cancelled or completed.
  for (auto& w : workers) co_await std::move(w);

  if (const auto& failure = run->failure) {
    // Best effort: the service forgets the unfinished upload.
    try {
      co_await call("DELETE", run->url, token, QByteArray(), "application/json");
    } catch (...) {
    }
    // The part's error is the one reported; an error from the DELETE was dropped above.
    throw rt::Error(*failure);
  }

  nlohmann::json parts = nlohmann::json::array();
  // Parts may finish in any order, but are listed by number, which starts at 1.
  for (int i = 0; i < run->total; ++i) parts.push_back({{"partNumber", i + 1}, {"etag", run->etags[i].toStdString()}});
  const nlohmann::json complete = {{"parts", parts}, {"fname", QFileInfo(filePath).fileName().toStdString()}};
  const auto done =
      co_await call("POST", run->url, token, QByteArray::fromStdString(complete.dump()), "application/json");
  QiniuPutResult result;
  result.key = QString::fromStdString(done.body.value("key", std::string()));
  result.hash = QString::fromStdString(done.body.value("hash", std::string()));
  co_return result;
}

rt::Task<void> QiniuUploadClient::partWorker(std::shared_ptr<PartRun> run) {
  while (!run->failure && run->next < run->total) {
    // Taken and advanced before any co_await, so two workers cannot get the same part.
    const int index = run->next++;
    try {
      const qint64 offset = index * run->partSize;
      // The last part is cut to what is left: for 10 MiB in parts of 4 MiB, index 2 starts at 8
      // MiB and reads 2 MiB.
      const QByteArray data = readPart(run->filePath, offset, std::min(run->partSize, run->size - offset));
      const QByteArray md5 = QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex();
      const auto answer = co_await call("PUT", run->url + u'/' + QString::number(index + 1), run->token, data,
                                        "application/octet-stream", md5);
      const auto etag = QString::fromStdString(answer.body.value("etag", std::string()));
      if (etag.isEmpty()) throw rt::Error(QStringLiteral("the upload service gave no etag for part %1").arg(index + 1));
      run->etags[index] = etag;
    } catch (...) {
      // The first failure is kept. Errors are stored, not thrown, so the other workers can finish
      // their current part and then leave the loop.
      if (!run->failure) run->failure = rt::describeError(std::current_exception());
    }
  }
}

rt::Task<QiniuUploadClient::Answer> QiniuUploadClient::call(QByteArray method, QString url, QString token,
                                                            QByteArray body, QByteArray contentType, QByteArray md5) {
  // Created on first use and then shared by all requests of this client.
  if (!manager_) manager_ = std::make_unique<QNetworkAccessManager>();
  QNetworkRequest request{QUrl(url)};
  request.setTransferTimeout(kTransferTimeoutMs);
  request.setRawHeader("Content-Type", contentType);
  if (!token.isEmpty()) request.setRawHeader("Authorization", "UpToken " + token.toUtf8());
  if (!md5.isEmpty()) request.setRawHeader("Content-MD5", md5);

  std::unique_ptr<QNetworkReply, LaterDeleter> reply(manager_->sendCustomRequest(request, method, body));
  co_await reply.get();

  Answer answer;
  const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  // No status means no HTTP answer arrived, as when the connection fails.
  if (!status.isValid()) throw rt::Error(QStringLiteral("upload request failed: ") + reply->errorString());
  answer.status = status.toInt();
  const QByteArray bytes = reply->readAll();
  // A body that is no JSON, or JSON nested deeper than any real one, is none.
  answer.body = rt::json_reader::tryParse(rt::json_reader::view(bytes)).value_or(nlohmann::json());
  // Other 2xx codes count as refused too. The service's own reason is added if it gave one, as in
  // "upload refused with status 401: bad token".
  if (answer.status != 200) {
    const QString why = serviceError(answer.body);
    throw rt::Error(QStringLiteral("upload refused with status %1%2")
                        .arg(answer.status)
                        .arg(why.isEmpty() ? QString() : QStringLiteral(": ") + why));
  }
  co_return answer;
}

}  // namespace app
