/*
 * Sends the client answers built to overload a JSON reader: brackets nested thousands deep, deep
 * JSON hidden in texts or encrypted data, and codes too large for an int. The client tests set the
 * fixture server's reply, make a request through the fixture and check the fields of the result,
 * some while capturing the log. Nesting may go 64 levels deep, and anything deeper has to end as
 * an ordinary result of that one answer. The last test calls the masking function directly, on a
 * value built in memory rather than parsed.
 */
#include "app/core/network/log_masking.h"
#include "network/dio_client_fixture.h"
#include "network/test_cipher.h"
#include "support/hostile_input.h"
#include "support/message_capture.h"

using namespace network_test;
using nlohmann::json;
using testing_support::FixtureReply;
using testing_support::nestedJson;

namespace {

// The content type is replaced after the JSON reply is built, so a test can send JSON-looking text
// as text/plain.
FixtureReply reply(int status, const std::string& body, QByteArray contentType = "application/json") {
  FixtureReply r = FixtureReply::json(status, QByteArray::fromStdString(body));
  r.contentType = std::move(contentType);
  return r;
}

// No line of the log echoes a long run of the hostile brackets.
void expectShortEchoes(const testing_support::MessageCapture& log) {
  for (const auto& line : log.lines()) {
    // A run of 100 brackets in one line counts as an echo of the body, so the rows with 64 or 65
    // levels pass even if logged whole. The failure text is cut to 200 characters to keep the test
    // output readable.
    EXPECT_FALSE(line.contains(QString(100, QLatin1Char('[')))) << line.left(200).toStdString();
    EXPECT_FALSE(line.contains(QStringLiteral("{\"a\":").repeated(100))) << line.left(200).toStdString();
  }
}

}  // namespace

using HostileAnswers = DioClientFixture;

TEST_F(HostileAnswers, NestingBeyondTheLimitIsAnErrorOfThatAnswer) {
  setUpClient();
  const std::string tooDeep = "answer nested too deeply";
  // For a body that is too deep, the expected code is -1 under a 2xx status and the HTTP status
  // itself under an error one, so 500 stays 500.
  const struct {
    const char* label;
    FixtureReply reply;
    int code;
    std::string msg;
  } cases[] = {
      {"lists at the limit", reply(200, nestedJson(64)), 0, ""},
      {"objects at the limit", reply(200, nestedJson(64, '{')), 0, ""},
      {"lists one past the limit", reply(200, nestedJson(65)), -1, tooDeep},
      {"objects one past the limit", reply(200, nestedJson(65, '{')), -1, tooDeep},
      {"40 KB of brackets", reply(200, nestedJson(40'000)), -1, tooDeep},
      {"left open", reply(200, nestedJson(100'000, '[', false)), -1, tooDeep},
      {"deep data in an envelope", reply(200, R"({"code":0,"msg":"ok","data":)" + nestedJson(5'000) + "}"), -1,
       tooDeep},
      {"deep error answer keeps its status", reply(500, nestedJson(5'000, '{')), 500, tooDeep},
      {"a deep 201", reply(201, nestedJson(5'000)), -1, tooDeep},
      // Brackets inside a text are no nesting.
      {"brackets in a text", reply(200, R"({"code":7,"data":")" + std::string(50'000, '[') + R"("})"), 7, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    server.setReply(c.reply);
    // A new capture for each row, so an echo is reported under the label of the row that caused
    // it.
    testing_support::MessageCapture log;
    const auto r = get(QStringLiteral("/api/app_config"));
    EXPECT_EQ(r.errorCode, c.code);
    EXPECT_EQ(r.msg.toStdString(), c.msg);
    // In this table -1 and 500 occur only in the refused rows; the rows with code 0 or 7 were read
    // and may carry data.
    if (c.code == -1 || c.code == 500) EXPECT_FALSE(r.data.has_value());
    expectShortEchoes(log);
  }
}

TEST_F(HostileAnswers, ADeepUnauthorisedAnswerStillSignsOut) {
  setUpClient();
  // The body yields no code here, so both the 401 and the sign-out have to come from the HTTP
  // status alone.
  server.setReply(reply(401, nestedJson(10'000)));
  const auto r = get(QStringLiteral("/api/get_userinfo"));
  EXPECT_EQ(r.errorCode, 401);
  EXPECT_EQ(r.msg, QStringLiteral("answer nested too deeply"));
  EXPECT_TRUE(app::unauthorizedHandled);
}

TEST_F(HostileAnswers, DeepTextsAreLoggedAsAPrefixAndNeverDecoded) {
  setUpClient();
  const std::string deep = nestedJson(10'000);
  // A text answer that holds deep JSON stays a text.
  {
    server.setReply(reply(200, deep, "text/plain"));
    testing_support::MessageCapture log;
    const auto r = get(QStringLiteral("/api/app_config"));
    EXPECT_EQ(r.errorCode, 0);
    // The expected value is one JSON string holding the brackets, not a parsed list.
    EXPECT_EQ(r.data, json(deep));
    EXPECT_TRUE(log.contains(QStringLiteral("nested too deeply: [[[[")));
    EXPECT_TRUE(log.contains(QStringLiteral("响应体解析失败，停止执行解密：answer nested too deeply")));
    expectShortEchoes(log);
  }
  // Encrypted data whose plain text is deep JSON: the answer stays as it came.
  {
    // The envelope is shallow and parses; the depth shows only after decryption, so the limit has
    // to hold there a second time. On failure the data keeps the cipher text and the code stays 0.
    const QString cipher = encryptForTest(QByteArray::fromStdString(deep), kSecret);
    server.setReply(reply(200, json{{"code", 0}, {"data", cipher.toStdString()}}.dump()));
    testing_support::MessageCapture log;
    const auto r = get(QStringLiteral("/api/app_config"));
    EXPECT_EQ(r.errorCode, 0);
    EXPECT_EQ(r.data, json(cipher.toStdString()));
    EXPECT_TRUE(log.contains(QStringLiteral("解密或数据处理过程中出错：answer nested too deeply")));
  }
}

TEST_F(HostileAnswers, CodesBeyondAnIntAreNeverCastIntoAnother) {
  setUpClient();
  // The first two rows are the ends of a 32-bit int and come through unchanged. Whole numbers
  // outside that range give -1, whether written as numbers or as digit texts, while values that
  // are no whole number count as no code and give 0.
  const struct {
    const char* body;
    int code;
  } cases[] = {
      {R"({"code":2147483647})", 2147483647},
      {R"({"code":-2147483648})", -2147483648},
      // 2^32 would be cast to 0, a success.
      {R"({"code":4294967296})", -1},
      {R"({"code":-2147483649})", -1},
      {R"({"code":18446744073709551615})", -1},
      {R"({"code":"4294967296"})", -1},
      {R"({"code":"99999999999999999999999"})", -1},
      {R"({"code":" 12 "})", 12},
      {R"({"code":"+12"})", 12},
      {R"({"code":1e30})", 0},  // no integer: as any other non-code
      {R"({"code":"0x10"})", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    server.setReply(reply(200, c.body));
    EXPECT_EQ(get(QStringLiteral("/api/app_config")).errorCode, c.code);
  }
  // Error answers take the body's code only when it reads as one.
  server.setReply(reply(400, R"({"code":4294967296,"msg":"m"})"));
  // 4294967296 does read as a whole number, so its out-of-range result -1 replaces the status 400.
  EXPECT_EQ(get(QStringLiteral("/api/app_config")).errorCode, -1);
}

TEST(LogMaskingBounds, ValuesBuiltDeeperThanTheLimitAreCut) {
  json deep = json::array();
  json* inner = &deep;
  // emplace_back returns the list just added, so inner moves one level down each round. Counting
  // starts at 1 because the outer list already exists, which gives 10,000 levels.
  for (int i = 1; i < 10'000; ++i) inner = &inner->emplace_back(json::array());
  const json out = app::log_masking::masked(deep, app::log_masking::answerSecrets());
  // Sixty-four levels are kept; the rest stands as a short note.
  const json* at = &out;
  int levels = 0;
  // The note is a text and ends the walk. If nothing were cut, the walk would reach the empty
  // innermost list, where at(0) throws.
  while (at->is_array()) {
    at = &at->at(0);
    ++levels;
  }
  EXPECT_EQ(levels, 64);
  EXPECT_EQ(*at, json("(nested too deeply)"));
}
