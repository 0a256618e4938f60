/*
 * Fixes how an HTTP answer or a failed request is turned into an ApiResponse. The inputs are built
 * in memory and passed straight to two static functions of the client, so no server or event loop
 * takes part. A 200 is read as an envelope, the other 2xx statuses give a result without data, and
 * errors fall back from the body to the status and the error's own message.
 */
#include <gtest/gtest.h>

#include "app/core/network/dio_client.h"

using app::ApiResponse;
using app::DioClient;
using app::HttpAnswer;
using app::HttpError;
using nlohmann::json;

namespace {

// An empty reason is a case of its own: a 204 without one has to give the message "HTTP 204".
HttpAnswer answerOf(int status, json body, QString reason = {}) {
  HttpAnswer a;
  a.statusCode = status;
  a.statusMessage = std::move(reason);
  a.body = std::move(body);
  return a;
}

// No data and null data are different results: std::nullopt says the answer had none,
// json(nullptr) says it was there and null. The row "data null is kept" depends on this.
ApiResponse<> envelope(int code, const char* msg, std::optional<json> data = std::nullopt,
                       std::optional<QString> alert = std::nullopt) {
  return {code, QString::fromUtf8(msg), std::move(data), std::move(alert)};
}

}  // namespace

TEST(ParseResponse, Answers) {
  const json object = {{"a", 1}};
  // In the 200 rows a null "code" gives way to "err_code", and "status" serves when it stands
  // alone. A text such as "x1" is no number and gives 0. A body without "data" becomes the data
  // itself, as {"status":1} does.
  const struct {
    const char* name;
    HttpAnswer answer;
    // The 201, 202 and 204 rows expect no data, even where the body has some. Their message is
    // "message" although "msg" is there too, then the reason. A code that is no number falls back
    // to the status, so "n/a" gives 202.
    ApiResponse<> expected;
  } cases[] = {
      {"code as text", answerOf(200, {{"code", "0"}, {"msg", "好"}, {"data", object}}), envelope(0, "好", object)},
      {"status only", answerOf(200, {{"status", 1}}), envelope(1, "", json{{"status", 1}})},
      {"code that is no number", answerOf(200, {{"code", "x1"}, {"data", 3}}), envelope(0, "", json(3))},
      {"null code skipped", answerOf(200, {{"code", nullptr}, {"err_code", "42"}, {"data", 1}}),
       envelope(42, "", json(1))},
      {"data null is kept", answerOf(200, {{"code", 0}, {"data", nullptr}}), envelope(0, "", json(nullptr))},
      {"message when no msg", answerOf(200, {{"code", 200}, {"message", "m"}, {"data", 1}}),
       envelope(200, "m", json(1))},
      {"alert", answerOf(200, {{"code", 0}, {"data", 1}, {"alert", "careful"}}),
       envelope(0, "", json(1), QStringLiteral("careful"))},
      {"numeric msg as text", answerOf(200, {{"code", 5}, {"msg", 12}, {"data", 1}}), envelope(5, "12", json(1))},
      {"list body", answerOf(200, json::array({1, 2})), envelope(0, "", json::array({1, 2}))},
      {"text body", answerOf(200, json("plain")), envelope(0, "", json("plain"))},
      {"201 with reason", answerOf(201, {{"data", 1}}, QStringLiteral("Created")), envelope(201, "Created")},
      {"204 without reason", answerOf(204, nullptr), envelope(204, "HTTP 204")},
      {"202 with body", answerOf(202, {{"msg", "y"}, {"message", "x"}, {"code", "7"}, {"alert", "a"}}),
       envelope(7, "x", std::nullopt, QStringLiteral("a"))},
      {"202 code not a number", answerOf(202, {{"code", "n/a"}}, QStringLiteral("Accepted")),
       envelope(202, "Accepted")},
  };
  for (const auto& c : cases) EXPECT_EQ(DioClient::_parseResponse(c.answer), c.expected) << c.name;
}

TEST(ParseResponse, Errors) {
  // The kind follows from the answer, so a row cannot pair a connection error with an answer.
  const auto error = [](QString message, std::optional<HttpAnswer> answer) {
    HttpError e;
    e.kind = answer ? HttpError::Kind::badResponse : HttpError::Kind::connectionError;
    e.message = std::move(message);
    e.answer = std::move(answer);
    return e;
  };
  // Here "msg" wins over "message", unlike in the 202 row above. The body's "12" beats the status
  // 500, while an HTML body offers neither code nor message, so 502 and the error's own text
  // remain. Without an answer the code is -1, and an empty message is replaced by a fixed text.
  const struct {
    const char* name;
    HttpError error;
    ApiResponse<> expected;
  } cases[] = {
      {"404 with message", error(QStringLiteral("bad status"), answerOf(404, {{"message", "不存在"}})),
       envelope(404, "不存在")},
      {"msg before message, code from body",
       error(QStringLiteral("bad status"),
             answerOf(500, {{"msg", "m"}, {"message", "n"}, {"code", "12"}, {"alert", "x"}})),
       envelope(12, "m", std::nullopt, QStringLiteral("x"))},
      {"text body keeps the error", error(QStringLiteral("bad status"), answerOf(502, json("<html>"))),
       envelope(502, "bad status")},
      {"no answer", error(QStringLiteral("Connection refused"), std::nullopt), envelope(-1, "Connection refused")},
      {"no message", error(QString(), std::nullopt), envelope(-1, "请求失败")},
  };
  for (const auto& c : cases) EXPECT_EQ(DioClient::_parseError(c.error), c.expected) << c.name;
}
