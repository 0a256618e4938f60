/*
 * Sends the API requests and turns each outcome into an ApiResponse. get() and post() build a
 * request and hand it to run(), which refuses it without a server address, sends it through the
 * HTTP client and passes the outcome to _parseResponse() or _parseError(). setup() has to come
 * before the first request, since it supplies the address, the signing secret and the cipher.
 */
#include "app/core/network/dio_client.h"

#include <QDebug>
#include <QUrl>

#include "app/core/network/decrypt_interceptor.h"
#include "app/core/network/json_fields.h"
#include "app/core/network/log_interceptor.h"
#include "app/core/network/public_params_interceptor.h"
#include "app/core/network/signature_interceptor.h"
#include "app/core/network/unauthorized_interceptor.h"
#include "runtime/settings.h"

namespace app {

namespace fields = json_fields;

namespace {
// The first member present and not null among the code names.
const nlohmann::json* firstCode(const nlohmann::json& body) {
  return fields::first(body, {"code", "error_code", "errorCode", "err_code", "errCode", "status"});
}
}  // namespace

DioClient* DioClient::_instance = nullptr;

DioClient::DioClient() = default;
DioClient::~DioClient() = default;

DioClient& DioClient::instance() {
  // Never destroyed: requests may still be finishing while the process ends.
  if (!_instance) _instance = new DioClient();
  return *_instance;
}

void DioClient::setup(CryptoUtil crypto, QVariantMap publicParams) {
  const auto& settings = rt::Settings::instance();
  baseUrl_ = settings.text(QStringLiteral("api_base_url"));
  signSecret_ = settings.text(QStringLiteral("api_secret"));
  publicParams_ = std::move(publicParams);
  crypto_ = std::move(crypto);
  decryptEnabled_ = true;
  // Needed when the client already exists with an earlier address; otherwise this call creates it.
  httpClient().options().baseUrl = baseUrl_;
}

void DioClient::setPreferences(std::shared_ptr<proxy_core::SharedPreferences> prefs) {
  // Copied first, because the next line moves the pointer away.
  prefs_ = prefs;
  authToken_.setPreferences(std::move(prefs));
}

void DioClient::setCredentialStore(std::shared_ptr<proxy_core::CredentialStore> store) {
  authToken_.setCredentialStore(std::move(store));
}

HttpClient& DioClient::httpClient() {
  // Built once; a later setup() changes only the base address. DecryptInterceptor keeps a
  // reference to this object, which owns it through the client and cannot be copied.
  if (!httpClient_) {
    BaseOptions base;
    base.baseUrl = baseUrl_;
    base.connectTimeoutMs = 15000;
    base.receiveTimeoutMs = 15000;
    base.headers.set(QStringLiteral("Content-Type"), QStringLiteral("application/json"));
    base.headers.set(QStringLiteral("Accept"), QStringLiteral("application/json"));
    httpClient_ = std::make_unique<HttpClient>(std::move(base));
    httpClient_->addInterceptor(std::make_unique<PublicParamsInterceptor>(*this));
    httpClient_->addInterceptor(std::make_unique<SignatureInterceptor>(*this));
    httpClient_->addInterceptor(std::make_unique<LogInterceptor>());
    httpClient_->addInterceptor(std::make_unique<DecryptInterceptor>(*this));
    httpClient_->addInterceptor(std::make_unique<UnauthorizedInterceptor>(*this));
  }
  return *httpClient_;
}

rt::Task<ApiResponse<>> DioClient::get(QString path) {
  co_return co_await run(httpClient().newRequest(QStringLiteral("GET"), std::move(path)));
}

rt::Task<ApiResponse<>> DioClient::post(QString path, RequestBody data) {
  co_return co_await run(httpClient().newRequest(QStringLiteral("POST"), std::move(path), std::move(data)));
}

rt::Task<ApiResponse<>> DioClient::run(RequestOptions options) {
  // No server address to send to: the settings file is missing or damaged
  // (the start-up logged which). Nothing leaves the machine.
  if (QUrl(options.url()).scheme().isEmpty()) {
    qDebug().noquote() << QStringLiteral("no API server address in the settings: ") + options.method +
                              QLatin1Char(' ') + options.path + QStringLiteral(" not sent");
    ApiResponse<> refused;
    // The same code as a failure without an answer in _parseError().
    refused.errorCode = -1;
    refused.msg = QString::fromUtf8(kSettingsDamaged);
    co_return refused;
  }
  auto sending = httpClient().send(std::move(options));
  auto outcome = co_await sending;
  if (outcome) co_return _parseResponse(*outcome);
  co_return _parseError(outcome.error());
}

ApiResponse<> DioClient::_parseResponse(const HttpAnswer& answer) {
  ApiResponse<> r;
  const auto& body = answer.body;
  if (answer.statusCode == 200) {
    if (!body.is_object()) {
      // A list or a plain text is the payload itself, with errorCode 0 and an empty message.
      r.data = body;
      return r;
    }
    const auto* code = firstCode(body);
    // A code that yields no integer counts as 0, as does a missing one.
    r.errorCode = code ? fields::code(*code).value_or(0) : 0;
    r.msg = fields::text(body, "msg").value_or(fields::text(body, "message").value_or(QString()));
    const auto data = body.find("data");
    // Without a "data" member the whole object is the payload, so {"x":1} is kept entire, while
    // "data":null gives a JSON null.
    r.data = data != body.end() ? *data : body;
    r.alert = fields::text(body, "alert");
    return r;
  }
  // Other statuses start from the status line, which the body may refine. A 204 without a body
  // gives errorCode 204, and the message "HTTP 204" when the status message is empty; data stays
  // unset.
  r.errorCode = answer.statusCode;
  r.msg = answer.statusMessage.isEmpty() ? QStringLiteral("HTTP ") + QString::number(answer.statusCode)
                                         : answer.statusMessage;
  if (body.is_object()) {
    // Here "message" goes before "msg", the reverse of the status 200 branch and of _parseError().
    if (auto m = fields::text(body, "message").or_else([&] { return fields::text(body, "msg"); })) r.msg = *m;
    // Unlike for status 200, a code that yields no integer leaves the HTTP status in place.
    if (const auto* code = firstCode(body))
      if (auto n = fields::code(*code)) r.errorCode = *n;
    r.alert = fields::text(body, "alert");
  }
  return r;
}

ApiResponse<> DioClient::_parseError(const HttpError& error) {
  ApiResponse<> r;
  // The HTTP status is only the starting value: a 404 whose body carries the code 1001 ends as
  // 1001.
  r.errorCode = error.answer ? error.answer->statusCode : -1;
  r.msg = error.message.isEmpty() ? QStringLiteral("请求失败") : error.message;
  if (error.answer && error.answer->body.is_object()) {
    const auto& body = error.answer->body;
    if (auto m = fields::text(body, "msg").or_else([&] { return fields::text(body, "message"); })) r.msg = *m;
    if (const auto* code = firstCode(body))
      if (auto n = fields::code(*code)) r.errorCode = *n;
    r.alert = fields::text(body, "alert");
  }
  return r;
}

}  // namespace app
