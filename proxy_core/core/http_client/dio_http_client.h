#pragma once

#include <QString>
#include <QUrl>
#include <memory>
#include <optional>

#include "proxy_core/core/http_client/cancel_token.h"
#include "proxy_core/core/http_client/http_response.h"
#include "proxy_core/core/http_client/retry_policy.h"
#include "proxy_core/core/logger/logger.h"
#include "runtime/clock.h"
#include "runtime/task.h"

class QNetworkAccessManager;

namespace proxy_core {

// The proxy core's own HTTP client for profile downloads: its user agent,
// retries of transient failures, and traffic through the engine's local mixed
// port ("PROXY localhost:<port>; DIRECT": direct when the proxy is unreachable).
class DioHttpClient {
 public:
  static constexpr int timeoutMs = 15'000;
  static constexpr int maxRedirects = 5;

  explicit DioHttpClient(QString userAgent, rt::Clock& clock = rt::Clock::instance(), RetryPolicy retry = {});
  ~DioHttpClient();
  DioHttpClient(const DioHttpClient&) = delete;
  DioHttpClient& operator=(const DioHttpClient&) = delete;

  void setProxyPort(int port);
  // The routing rule in force, e.g. "PROXY localhost:12334; DIRECT".
  QString proxyRule() const;
  const QString& userAgent() const { return userAgent_; }

  // Downloads `url` into the file at `path` (created owner-only) and returns
  // the response; throws HttpError after the last retry or when cancelled.
  rt::Task<HttpResponse> download(QString url, QString path, std::shared_ptr<CancelToken> cancelToken = nullptr);

  // "Basic <base64>" of the URL's user information as written, if any.
  static std::optional<QByteArray> basicAuthorization(const QString& url);
  // The address without user information or query, for log lines.
  static QString redacted(const QString& url);

 private:
  struct Attempt;
  rt::Task<HttpResponse> fetchOnce(QUrl url, QString path, std::optional<QByteArray> authorization,
                                   std::shared_ptr<CancelToken> token);
  rt::Task<Attempt> sendHop(QNetworkAccessManager* manager, QUrl url, QString path,
                            std::optional<QByteArray> authorization, std::shared_ptr<CancelToken> token);

  QString userAgent_;
  rt::Clock& clock_;
  RetryPolicy retry_;
  std::optional<int> proxyPort_;
  std::unique_ptr<QNetworkAccessManager> direct_;
  std::unique_ptr<QNetworkAccessManager> viaProxy_;
  Logger logger_{QStringLiteral("DioHttpClient")};
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace proxy_core
