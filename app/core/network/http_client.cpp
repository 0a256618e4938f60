/*
 * Carries one request from options to an answer or an error. newRequest fills in the base options;
 * send then passes the request through the interceptors, hands it to transmit, and passes the
 * result back through either their answer steps or their error steps, not both. transmit encodes
 * the body, watches for stalls with a single timer and sorts the outcome: no HTTP status, a
 * time-out, an undecodable body and a status outside 200..299 become an HttpError, the rest an
 * HttpAnswer. Failures travel as values in std::expected, and both results carry the request as it
 * was sent.
 */
#include "app/core/network/http_client.h"

#include <qcoro/qcoronetworkreply.h>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringDecoder>
#include <QTimer>
#include <QUuid>

#include "app/core/network/answer_body.h"

namespace app {

namespace {

// The coroutine resumes out of the reply's own finished signal, and a reply must not be destroyed
// inside a slot of that signal, so its deletion waits for the event loop.
struct LaterDeleter {
  void operator()(QObject* o) const { o->deleteLater(); }
};

// Form data sent as it stands (only a request that no step converted).
QByteArray encodeMultipart(const FormData& form, QByteArray& contentType) {
  // The random id keeps the boundary from occurring in the content. Each part opens with "--" and
  // the boundary, and the last line adds a closing "--"; a form with no parts yields just that
  // last line. The same boundary goes into contentType, which the caller must send along, or the
  // server cannot split the body.
  const QByteArray boundary = "----kr" + QUuid::createUuid().toByteArray(QUuid::Id128);
  contentType = "multipart/form-data; boundary=" + boundary;
  QByteArray out;
  for (const auto& [name, value] : form.fields) {
    out += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + name.toUtf8() + "\"\r\n\r\n";
    out += value.toUtf8() + "\r\n";
  }
  for (const auto& [name, file] : form.files) {
    out += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + name.toUtf8() + "\"; filename=\"" +
           file.fileName.toUtf8() + "\"\r\nContent-Type: " +
           (file.contentType.isEmpty() ? QByteArray("application/octet-stream") : file.contentType.toUtf8()) +
           "\r\n\r\n";
    out += file.content + "\r\n";
  }
  out += "--" + boundary + "--\r\n";
  return out;
}

HttpError::Kind kindOf(QNetworkReply::NetworkError error, bool timedOut, bool gotHeaders) {
  // The time-out is tested first because abort() makes the reply report OperationCanceledError,
  // which would otherwise read as a cancellation. Whether headers had come tells a stalled
  // download from a connection that never answered.
  if (timedOut) return gotHeaders ? HttpError::Kind::receiveTimeout : HttpError::Kind::connectionTimeout;
  switch (error) {
    case QNetworkReply::OperationCanceledError:
      return HttpError::Kind::cancelled;
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::SslHandshakeFailedError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
      return HttpError::Kind::connectionError;
    default:
      return HttpError::Kind::unknown;
  }
}

}  // namespace

HttpClient::HttpClient(BaseOptions options) : options_(std::move(options)) {}

// Defined here, where QNetworkAccessManager is a complete type; the header just declares it, and
// unique_ptr needs the full type to delete it.
HttpClient::~HttpClient() = default;

RequestOptions HttpClient::newRequest(QString method, QString path, RequestBody body) const {
  RequestOptions o;
  // Later steps compare the method with upper-case names, so "post" has to become "POST" here.
  o.method = std::move(method).toUpper();
  o.baseUrl = options_.baseUrl;
  o.path = std::move(path);
  o.headers = options_.headers;
  o.body = std::move(body);
  o.connectTimeoutMs = options_.connectTimeoutMs;
  o.receiveTimeoutMs = options_.receiveTimeoutMs;
  return o;
}

rt::Task<std::expected<HttpAnswer, HttpError>> HttpClient::send(RequestOptions options) {
  // Steps run one after another, each receiving what the previous one returned, so registration
  // order matters. Register them before the first send: adding one while a send is suspended may
  // reallocate the vector under this loop.
  for (auto& step : interceptors_) options = co_await step->onRequest(std::move(options));
  auto outcome = co_await transmit(options);
  if (outcome) {
    HttpAnswer answer = std::move(*outcome);
    for (auto& step : interceptors_) answer = co_await step->onResponse(std::move(answer));
    co_return answer;
  }
  HttpError error = std::move(outcome.error());
  for (auto& step : interceptors_) error = co_await step->onError(std::move(error));
  co_return std::unexpected(std::move(error));
}

rt::Task<std::expected<HttpAnswer, HttpError>> HttpClient::transmit(RequestOptions options) {
  // Created on first use, so the manager belongs to the thread that sends first.
  if (!manager_) manager_ = std::make_unique<QNetworkAccessManager>();

  QNetworkRequest request{QUrl(options.url())};
  QByteArray payload;
  if (const auto* json = std::get_if<nlohmann::json>(&options.body)) {
    // With the replace handler, invalid UTF-8 becomes U+FFFD; the default handler would throw.
    payload = QByteArray::fromStdString(json->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  } else if (const auto* form = std::get_if<FormData>(&options.body)) {
    QByteArray contentType;
    payload = encodeMultipart(*form, contentType);
    // Overrides any earlier Content-Type, since the header must name the boundary used in this
    // payload. It has to happen before the headers are copied into the request below.
    options.headers.set(QStringLiteral("Content-Type"), QString::fromLatin1(contentType));
  }
  for (const auto& [name, value] : options.headers.entries()) request.setRawHeader(name.toUtf8(), value.toUtf8());

  std::unique_ptr<QNetworkReply, LaterDeleter> reply(
      manager_->sendCustomRequest(request, options.method.toLatin1(), payload));

  // Connect and receive time-outs: no progress for that long aborts the request.
  bool timedOut = false;
  bool gotHeaders = false;
  QTimer watchdog;
  watchdog.setSingleShot(true);
  watchdog.start(options.connectTimeoutMs);
  // The local flags are captured by reference. They live in the coroutine frame, and the watchdog,
  // declared after the reply, is destroyed first and takes its connections with it.
  QObject::connect(&watchdog, &QTimer::timeout, reply.get(), [&timedOut, r = reply.get()] {
    timedOut = true;
    r->abort();
  });
  // Headers end the connect phase: from here the timer runs with the receive limit, and each
  // arriving chunk restarts it. A limit of 15000 ms thus bounds the silence between chunks, not
  // the whole download.
  QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, &watchdog, [&] {
    gotHeaders = true;
    watchdog.start(options.receiveTimeoutMs);
  });
  QObject::connect(reply.get(), &QIODevice::readyRead, &watchdog, [&] { watchdog.start(options.receiveTimeoutMs); });

  co_await reply.get();
  watchdog.stop();

  const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  // Without a status there was no HTTP answer. A time-out counts as a failure even when a status
  // came, because the body may be cut short.
  if (!status.isValid() || timedOut) {
    HttpError error;
    error.request = std::move(options);
    error.kind = kindOf(reply->error(), timedOut, gotHeaders);
    if (timedOut) {
      // The limits are read from error.request, as options has already been moved from.
      const int ms = gotHeaders ? error.request.receiveTimeoutMs : error.request.connectTimeoutMs;
      error.message = gotHeaders ? QStringLiteral("The answer took longer than %1 ms and was aborted.").arg(ms)
                                 : QStringLiteral("The connection took longer than %1 ms and was aborted.").arg(ms);
    } else {
      error.message = reply->errorString();
    }
    co_return std::unexpected(std::move(error));
  }

  HttpAnswer answer;
  answer.statusCode = status.toInt();
  answer.statusMessage = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
  auto body = decodeAnswerBody(reply->readAll(), reply->header(QNetworkRequest::ContentTypeHeader).toString());
  answer.request = std::move(options);
  const bool success = answer.statusCode >= 200 && answer.statusCode <= 299;
  if (!body) {
    // No step may walk such a body. A failing status still counts as that
    // status (a 401 still signs out); a success must not, it carries nothing.
    HttpError error;
    error.kind = HttpError::Kind::badResponse;
    error.message = QString::fromLatin1(kAnswerTooDeep);
    // Copied before answer is moved into the error, so the request is present whether or not an
    // answer is attached.
    error.request = answer.request;
    if (!success) error.answer = std::move(answer);
    co_return std::unexpected(std::move(error));
  }
  answer.body = std::move(*body);
  if (success) co_return answer;

  HttpError error;
  error.kind = HttpError::Kind::badResponse;
  error.message = QStringLiteral("The request failed with status %1.").arg(answer.statusCode);
  error.request = answer.request;
  error.answer = std::move(answer);
  co_return std::unexpected(std::move(error));
}

}  // namespace app
