/*
 * Prepares each outgoing request: a form in a POST or PUT becomes a JSON object, then the app
 * headers and the bearer token are set. Parameters and token are read from the client on every
 * request, so a change takes effect with the next one. The client is held by reference and must
 * outlive this step.
 */
#include "app/core/network/public_params_interceptor.h"

#include <QDebug>

#include "app/core/network/dio_client.h"

namespace app {

namespace {

nlohmann::json formToMap(const FormData& form) {
  nlohmann::json map = nlohmann::json::object();
  // A repeated field name keeps its last value, and all values become JSON strings. File parts are
  // left out of the result and only noted in the debug log.
  for (const auto& [name, value] : form.fields) map[name.toStdString()] = value.toStdString();
  for (const auto& file : form.files)
    qDebug().noquote() << QStringLiteral("表单字段 ") + file.first + QStringLiteral(" 是文件类型，无法转换为 JSON。");
  return map;
}

}  // namespace

rt::Task<RequestOptions> PublicParamsInterceptor::onRequest(RequestOptions options) {
  // The comparison is case-sensitive and relies on the method being upper case, as newRequest
  // makes it.
  const bool writes = options.method == QLatin1String("POST") || options.method == QLatin1String("PUT");
  if (writes) {
    if (const auto* form = std::get_if<FormData>(&options.body)) {
      options.body = formToMap(*form);
      qDebug().noquote() << QStringLiteral("POST/PUT 请求已将表单数据转换为 JSON 格式。");
    }
  } else if (options.method == QLatin1String("GET") && options.hasBody()) {
    qDebug().noquote() << QStringLiteral("GET 请求已设置为发送 JSON 数据。");
  }

  const auto& params = client_.publicParams();
  const auto param = [&](const char* key) { return params.value(QString::fromLatin1(key)).toString(); };
  options.headers.set(QStringLiteral("X-App-Key"), param("app_key"));
  options.headers.set(QStringLiteral("X-App-Platform"), param("platform"));
  options.headers.set(QStringLiteral("X-App-Device-Id"), param("device_id"));
  options.headers.set(QStringLiteral("X-App-Device-Name"), param("device_name"));
  options.headers.set(QStringLiteral("X-App-Ad-Channel"), param("ad_channel"));

  const QString& token = client_.authToken().current();
  // Without a token, an Authorization header already on the request stays as it was.
  if (!token.isEmpty()) options.headers.set(QStringLiteral("Authorization"), QStringLiteral("Bearer ") + token);

  // Replaces any form type set earlier, since the body is JSON by now.
  if (writes) options.headers.set(QStringLiteral("Content-Type"), QStringLiteral("application/json"));
  co_return options;
}

}  // namespace app
