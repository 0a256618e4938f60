/*
 * Decrypts the "data" member of an answer before it goes on. decrypt() works on a body of its own
 * and puts it into the answer as the last step, so an early return or an exception leaves the
 * answer as it came. Failures caught here show only as debug lines, and onResponse() still passes
 * the answer on.
 */
#include "app/core/network/decrypt_interceptor.h"

#include <QDebug>

#include "app/core/network/dio_client.h"
#include "runtime/error_text.h"
#include "runtime/json_reader.h"

namespace app {

namespace {

void line(const QString& text) { qDebug().noquote() << text; }

}  // namespace

rt::Task<HttpAnswer> DecryptInterceptor::onResponse(HttpAnswer answer) {
  if (!client_.decryptEnabled() || !client_.crypto()) co_return answer;
  try {
    decrypt(answer);
  } catch (...) {
    line(QStringLiteral("响应解密失败: ") + rt::describeError(std::current_exception()));
  }
  co_return answer;
}

void DecryptInterceptor::decrypt(HttpAnswer& answer) const {
  if (answer.statusCode != 200) {
    line(QString::number(answer.statusCode) + QStringLiteral(" 响应状态码不是 200，停止执行解密。"));
    return;
  }

  nlohmann::json body;
  // A text body may itself hold the JSON object; on success the answer then carries the parsed
  // object instead of the text.
  if (answer.body.is_string()) {
    try {
      body = rt::json_reader::parse(answer.body.get_ref<const std::string&>());
    } catch (const rt::json_reader::TooDeep&) {
      line(QStringLiteral("响应体解析失败，停止执行解密：") + QString::fromLatin1(kAnswerTooDeep));
      return;
    } catch (const rt::Error& e) {
      line(QStringLiteral("响应体解析失败，停止执行解密：") + e.message());
      return;
    }
    if (!body.is_object()) {
      line(QStringLiteral("响应体解析失败，停止执行解密：") + QStringLiteral("the body is not a JSON object"));
      return;
    }
  } else if (answer.body.is_object()) {
    body = answer.body;
  } else {
    line(QStringLiteral("响应体不是有效的 JSON 格式，停止执行解密。"));
    return;
  }

  const auto data = body.find("data");
  if (data == body.end() || data->is_null()) {
    line(QStringLiteral("响应体中不包含 data 字段，停止执行解密。"));
    return;
  }
  // A value that is already an object, a list or a number counts as plain.
  if (!data->is_string()) {
    line(QStringLiteral("data 字段不是字符串类型，无需解密。"));
    return;
  }

  try {
    const auto& crypto = client_.crypto();
    if (!crypto) throw rt::Error(QStringLiteral("the client has no decryption key"));
    const QString plain = crypto->decrypt(QString::fromStdString(data->get<std::string>()));
    const std::string text = plain.toStdString();
    // Tested before parsing; data nested too deep stays encrypted in the answer.
    if (rt::json_reader::nestsDeeperThan(text)) {
      line(QStringLiteral("解密或数据处理过程中出错：") + QString::fromLatin1(kAnswerTooDeep));
      return;
    }
    // data points into body, so both branches write there: {"a":1} becomes an object, text that is
    // not JSON stays a string.
    if (auto decoded = rt::json_reader::tryParse(text)) {
      *data = std::move(*decoded);
    } else {
      line(QStringLiteral("解密后的数据不是有效的 JSON，直接使用字符串。"));
      *data = text;
    }
    answer.body = std::move(body);
  } catch (...) {
    line(QStringLiteral("解密或数据处理过程中出错：") + rt::describeError(std::current_exception()));
  }
}

}  // namespace app
