/*
 * Fetches a URL into a file in three layers. download() takes the credentials out of the address
 * and repeats fetchOnce() while the retry policy allows. fetchOnce() follows redirects by hand and
 * falls back from the proxy to a direct connection. sendHop() makes one request and reports its
 * outcome in an Attempt, which lets the layer above choose between fallback, redirect and failure.
 * Bodies of 2xx replies are written as they arrive. The cancel token reaches down to the running
 * reply and also ends a retry wait.
 */
#include "proxy_core/core/http_client/dio_http_client.h"

#include <qcoro/qcoronetworkreply.h>
#include <QCoreApplication>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRegularExpression>
#include <coroutine>

namespace proxy_core {

namespace {

bool isRedirect(int status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

bool sameOrigin(const QUrl& a, const QUrl& b) {
  return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
         a.host().compare(b.host(), Qt::CaseInsensitive) == 0 &&
         a.port(a.scheme() == QLatin1String("https") ? 443 : 80) ==
             b.port(b.scheme() == QLatin1String("https") ? 443 : 80);
}

// Through an HTTP proxy the socket talks to the proxy, so a refused or
// unresolvable connection means the proxy is not there.
bool proxyUnreachable(QNetworkReply::NetworkError e) {
  return e == QNetworkReply::ConnectionRefusedError || e == QNetworkReply::HostNotFoundError ||
         e == QNetworkReply::ProxyConnectionRefusedError || e == QNetworkReply::ProxyConnectionClosedError ||
         e == QNetworkReply::ProxyNotFoundError || e == QNetworkReply::ProxyTimeoutError;
}

// The body goes straight to the destination, which is created owner-only:
// profiles hold node passwords.
class BodySink {
 public:
  explicit BodySink(const QString& path) : file_(path) {}
  void write(const QByteArray& data) {
    // Opening waits for the first data, so a request that fails before any body leaves an existing
    // file at this path untouched.
    open();
    if (file_.write(data) != data.size()) failed_ = true;
  }
  void finish() {
    // A 2xx reply with an empty body never reaches write(); opening here still creates or empties
    // the file.
    open();
    file_.close();
  }
  bool failed() const { return failed_; }
  QString errorString() const { return file_.errorString(); }

 private:
  void open() {
    // A failure is final for this sink: no second open is tried, and the caller learns of it
    // through failed().
    if (file_.isOpen() || failed_) return;
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
      failed_ = true;
      return;
    }
    // The permissions given to open() apply only when the file is created; this narrows a file
    // that already existed.
    file_.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  }
  QFile file_;
  bool failed_ = false;
};

// Waits on the client's clock; a cancel ends the wait early. The coroutine is
// resumed from the event loop, never from inside the timer or cancel callback.
// Trivially destructible (its state lives on the heap until resumed): g++ 12
// mishandles non-trivial temporary awaiters.
struct RetryWait {
  struct State {
    rt::Subscription timer;
    rt::Subscription cancelled;
    // Shared with the wake callbacks, so it can be read even after the State is deleted.
    std::shared_ptr<bool> done = std::make_shared<bool>(false);
  };
  rt::Clock* clock;
  std::chrono::milliseconds delay;
  CancelToken* token;  // owned by the awaiting coroutine
  State* state = nullptr;

  bool await_ready() const noexcept { return token && token->isCancelled(); }
  void await_suspend(std::coroutine_handle<> h) {
    state = new State();
    auto flag = state->done;
    auto wake = [flag, h] {
      // Timer and cancel may both fire; resuming the coroutine twice would be undefined behaviour,
      // so the first one wins.
      if (*flag) return;
      *flag = true;
      QMetaObject::invokeMethod(
          QCoreApplication::instance(), [h] { h.resume(); }, Qt::QueuedConnection);
    };
    state->timer = clock->startTimer(delay, wake);
    // If the token is already cancelled, this calls wake at once; the queued resume keeps the
    // coroutine from running before this function has returned.
    if (token) state->cancelled = token->onCancel(wake);
  }
  void await_resume() noexcept {
    // Deleting the state also drops the timer and cancel subscriptions.
    delete state;
    state = nullptr;
  }
};

// The manager may already have deleted its reply (when the client goes first).
struct ReplyGuard {
  explicit ReplyGuard(QNetworkReply* r) : reply(r) {}
  ~ReplyGuard() {
    // Deferred deletion, because a reply must not be deleted from within a slot connected to its
    // own signals.
    if (reply) reply->deleteLater();
  }
  ReplyGuard(const ReplyGuard&) = delete;
  ReplyGuard& operator=(const ReplyGuard&) = delete;
  QPointer<QNetworkReply> reply;
};

}  // namespace

// Outcome of one request. A redirect counts as a response here; the proxy flag tells fetchOnce()
// that a direct attempt is worthwhile.
struct DioHttpClient::Attempt {
  std::optional<HttpResponse> response;
  std::optional<HttpError> error;
  bool proxyUnreachable = false;
};

DioHttpClient::DioHttpClient(QString userAgent, rt::Clock& clock, RetryPolicy retry)
    : userAgent_(std::move(userAgent)),
      clock_(clock),
      retry_(std::move(retry)),
      direct_(std::make_unique<QNetworkAccessManager>()),
      viaProxy_(std::make_unique<QNetworkAccessManager>()) {
  // An explicit NoProxy keeps an application-wide proxy from applying. The second manager gets its
  // real proxy in setProxyPort() and is not used before that.
  direct_->setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
  viaProxy_->setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
}

DioHttpClient::~DioHttpClient() = default;

void DioHttpClient::setProxyPort(int port) {
  logger_.debug(QStringLiteral("setting proxy port: [%1]").arg(port));
  proxyPort_ = port;
  // Connections made from now on go through the new port; running ones keep theirs.
  viaProxy_->setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("localhost"), static_cast<quint16>(port)));
}

QString DioHttpClient::proxyRule() const {
  return proxyPort_ ? QStringLiteral("PROXY localhost:%1; DIRECT").arg(*proxyPort_) : QStringLiteral("DIRECT");
}

std::optional<QByteArray> DioHttpClient::basicAuthorization(const QString& url) {
  static const QRegularExpression authority(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://([^/?#]*)"));
  const auto m = authority.match(url.trimmed());
  if (!m.hasMatch()) return std::nullopt;
  const QString a = m.captured(1);
  const auto at = a.lastIndexOf(QLatin1Char('@'));
  if (at <= 0) return std::nullopt;
  return QByteArray("Basic ") + a.left(at).toUtf8().toBase64();
}

QString DioHttpClient::redacted(const QString& url) {
  QUrl u(url.trimmed());
  if (!u.isValid()) return QStringLiteral("<invalid url>");
  u.setUserInfo(QString());
  u.setQuery(QString());
  return u.toString();
}

rt::Task<HttpResponse> DioHttpClient::download(QString url, QString path, std::shared_ptr<CancelToken> cancelToken) {
  const auto authorization = basicAuthorization(url);
  QUrl target(url.trimmed());
  // Credentials travel only in the header, never in the request line.
  target.setUserInfo(QString());
  // Lets the coroutine notice after a wait that the client is gone; it must be checked before any
  // member is used again.
  std::weak_ptr<int> alive = alive_;
  for (int attempt = 0;; ++attempt) {
    // The error is copied out of the handler because co_await is not allowed inside a catch block.
    std::optional<HttpError> failure;
    try {
      co_return co_await fetchOnce(target, path, authorization, cancelToken);
    } catch (const HttpError& e) {
      failure = e;
    }
    // With the default three delays, attempts 0, 1 and 2 can be followed by waits of 1, 2 and 3
    // seconds; attempt 3 throws, so at most four tries are made. This check also keeps the index
    // into delays in range.
    if (attempt >= retry_.maxRetries() || !retry_.shouldRetry(*failure)) throw *failure;
    logger_.debug(QStringLiteral("retrying [%1] after: %2").arg(redacted(url), failure->message()));
    co_await RetryWait{&clock_, retry_.delays[attempt], cancelToken.get()};
    if (alive.expired()) throw HttpError(HttpError::Kind::cancelled, QStringLiteral("client disposed"));
    // A cancel ends the wait early without an error of its own, so it is turned into one here.
    if (cancelToken && cancelToken->isCancelled())
      throw HttpError(HttpError::Kind::cancelled, QStringLiteral("The request was manually cancelled by the user."));
  }
}

rt::Task<HttpResponse> DioHttpClient::fetchOnce(QUrl url, QString path, std::optional<QByteArray> authorization,
                                                std::shared_ptr<CancelToken> token) {
  QUrl current = url;
  for (int hop = 0;; ++hop) {
    // The authorization belongs to the origin the user named, not to where it redirects.
    const auto hopAuth = sameOrigin(current, url) ? authorization : std::nullopt;
    Attempt result;
    if (proxyPort_) {
      result = co_await sendHop(viaProxy_.get(), current, path, hopAuth, token);
      // Only an unreachable proxy leads to a direct try; an HTTP error status received through the
      // proxy stands.
      if (result.proxyUnreachable) result = co_await sendHop(direct_.get(), current, path, hopAuth, token);
    } else {
      result = co_await sendHop(direct_.get(), current, path, hopAuth, token);
    }
    if (result.error) throw *result.error;
    if (!result.response) throw HttpError(HttpError::Kind::other, QStringLiteral("no response"));
    HttpResponse& response = *result.response;
    if (!isRedirect(response.statusCode)) co_return response;
    // With a limit of 5, hops 0 to 4 may redirect and a redirect on hop 5 throws, so at most six
    // addresses are asked.
    if (hop >= maxRedirects)
      throw HttpError(HttpError::Kind::other, QStringLiteral("too many redirects"), response.statusCode);
    const auto location = response.headers.find(QStringLiteral("location"));
    if (location == response.headers.end() || location->second.isEmpty())
      throw HttpError(HttpError::Kind::badResponse, QStringLiteral("redirect without a location"), response.statusCode);
    QUrl next = current.resolved(QUrl(location->second.front()));
    next.setUserInfo(QString());
    current = next;
  }
}

rt::Task<DioHttpClient::Attempt> DioHttpClient::sendHop(QNetworkAccessManager* manager, QUrl url, QString path,
                                                        std::optional<QByteArray> authorization,
                                                        std::shared_ptr<CancelToken> token) {
  Attempt out;
  // A cancel between hops or before the direct fallback has no reply to abort, so it is caught
  // before a request is made.
  if (token && token->isCancelled()) {
    out.error =
        HttpError(HttpError::Kind::cancelled, QStringLiteral("The request was manually cancelled by the user."));
    co_return out;
  }
  QNetworkRequest request(url);
  request.setRawHeader("User-Agent", userAgent_.toUtf8());
  if (authorization) request.setRawHeader("authorization", *authorization);
  // Limits the time without any transferred bytes, not the whole download, so a slow but steady
  // one may take longer.
  request.setTransferTimeout(timeoutMs);
  // Redirects must come back to fetchOnce(), which decides per hop whether the authorization goes
  // along.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);

  QNetworkReply* raw = manager->get(request);
  ReplyGuard guard(raw);
  auto sink = std::make_shared<BodySink>(path);
  auto success = [raw] {
    const int status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    return status >= 200 && status < 300;
  };
  QObject::connect(raw, &QNetworkReply::readyRead, raw, [raw, sink, success] {
    // Bodies of redirects and error pages are left in the reply, so they never overwrite the
    // destination.
    if (success()) sink->write(raw->readAll());
  });
  rt::Subscription cancelSub;
  if (token) cancelSub = token->onCancel([raw] { raw->abort(); });
  // No time limit here; the transfer timeout and the token end the wait. A reply that has already
  // finished would not signal again.
  if (!raw->isFinished()) co_await qCoro(raw).waitForFinished(std::chrono::milliseconds(-1));
  // The callback holds a bare pointer to the reply, so it must be gone before the guard releases
  // the reply.
  cancelSub.cancel();

  const int status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  const auto error = raw->error();
  // Checked before the status, because an aborted reply may already carry a 200.
  if (token && token->isCancelled()) {
    out.error =
        HttpError(HttpError::Kind::cancelled, QStringLiteral("The request was manually cancelled by the user."));
    co_return out;
  }
  if (status > 0) {
    HttpResponse response;
    response.statusCode = status;
    response.url = raw->url();
    for (const auto& [name, value] : raw->rawHeaderPairs())
      response.headers[QString::fromLatin1(name).toLower()].append(QString::fromUtf8(value));
    if (status >= 200 && status < 300) {
      // Picks up what arrived after the last readyRead.
      if (raw->bytesAvailable() > 0) sink->write(raw->readAll());
      sink->finish();
      if (sink->failed()) {
        out.error =
            HttpError(HttpError::Kind::other, QStringLiteral("cannot write %1: %2").arg(path, sink->errorString()));
        co_return out;
      }
      out.response = std::move(response);
      co_return out;
    }
    if (isRedirect(status)) {
      out.response = std::move(response);
      co_return out;
    }
    out.error = HttpError(
        HttpError::Kind::badResponse,
        QStringLiteral("This exception was thrown because the response has a status code of %1").arg(status), status);
    co_return out;
  }
  // Reached only without an HTTP status, meaning no server answered; the flag is set only for the
  // proxied manager.
  out.proxyUnreachable = manager == viaProxy_.get() && proxyUnreachable(error);
  HttpError::Kind kind = HttpError::Kind::connectionError;
  // The transfer timeout aborts the reply, which Qt reports as a cancelled operation; a cancel
  // through the token has already returned above.
  if (error == QNetworkReply::OperationCanceledError || error == QNetworkReply::TimeoutError)
    kind = HttpError::Kind::timeout;
  if (error == QNetworkReply::ProtocolFailure) kind = HttpError::Kind::format;
  out.error = HttpError(kind, raw->errorString());
  co_return out;
}

}  // namespace proxy_core
