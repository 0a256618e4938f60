#pragma once

#include <QString>
#include <expected>
#include <memory>
#include <vector>

#include "app/core/network/interceptor.h"
#include "runtime/task.h"

class QNetworkAccessManager;

namespace app {

// Defaults that every request starts from.
struct BaseOptions {
  QString baseUrl;
  int connectTimeoutMs = 15000;
  int receiveTimeoutMs = 15000;
  HeaderList headers;
};

// The HTTP client under DioClient: a QNetworkAccessManager, base options and
// a chain of steps. Statuses outside 200..299 are errors.
class HttpClient {
 public:
  explicit HttpClient(BaseOptions options);
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  BaseOptions& options() { return options_; }
  void addInterceptor(std::unique_ptr<Interceptor> step) { interceptors_.push_back(std::move(step)); }

  // A request under the base options.
  RequestOptions newRequest(QString method, QString path, RequestBody body = {}) const;
  // Runs the request steps, sends, then runs the answer or the error steps.
  rt::Task<std::expected<HttpAnswer, HttpError>> send(RequestOptions options);

 private:
  rt::Task<std::expected<HttpAnswer, HttpError>> transmit(RequestOptions options);

  BaseOptions options_;
  std::vector<std::unique_ptr<Interceptor>> interceptors_;
  std::unique_ptr<QNetworkAccessManager> manager_;
};

}  // namespace app
