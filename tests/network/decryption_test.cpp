/*
 * Sends whole requests through the client and checks when the data field is decrypted and what the
 * caller then receives. The fixture server returns a prepared reply, get waits for the finished
 * response, and captured messages show which way the client took. Decryption needs a 200 reply
 * whose body is an object with a text in data. If it fails, the text is handed over unchanged and
 * the request still counts as successful.
 */
#include "network/dio_client_fixture.h"
#include "network/test_cipher.h"
#include "support/message_capture.h"

using namespace network_test;
using nlohmann::json;
using testing_support::FixtureReply;

namespace {

// A successful envelope with the given text in data. The result copies the characters before the
// temporary string from dump is destroyed.
QByteArray envelopeWithData(const QString& dataText) {
  return json{{"code", 0}, {"msg", "ok"}, {"data", dataText.toStdString()}}.dump().c_str();
}

}  // namespace

using Decryption = DioClientFixture;

TEST_F(Decryption, EncryptedDataReachesTheCallerDecoded) {
  setUpClient();
  const QString listCipher = encryptForTest(R"([{"id":1},{"id":2}])", kSecret);
  // The percent sign is not in the base64 alphabet, so this fails before the cipher is used.
  const QString badBase64 = QStringLiteral("%%not-base64%%");
  // 0xC3 starts a two-byte character but 0x28 cannot continue one, so decryption succeeds and the
  // UTF-8 check fails.
  const QString notUtf8 = encryptForTest(QByteArray("\xc3\x28\xff", 3), kSecret);
  FixtureReply textBody = FixtureReply::json(200, envelopeWithData(encryptForTest(R"({"a":1})", kSecret)));
  // The data is encrypted as usual and only the label is wrong; the result must be the same as for
  // a JSON reply.
  textBody.contentType = "text/plain";
  // A common misconfiguration: JSON served as text, its data not encrypted.
  FixtureReply plainText = FixtureReply::json(200, R"({"alert":"","data":[{"connect_id":9901},null],"code":0})");
  plainText.contentType = "text/plain; charset=utf-8";
  FixtureReply plainHtml = FixtureReply::json(200, R"({"code":0,"data":{"token":"t"}})");
  plainHtml.contentType = "text/html";

  const struct {
    const char* name;
    FixtureReply reply;
    json expected;
    // A message the client must log for this case, or null where none is checked.
    const char* line;
  } cases[] = {
      {"list stays a list", FixtureReply::json(200, envelopeWithData(listCipher)),
       json::array({{{"id", 1}}, {{"id", 2}}}), nullptr},
      {"plain text that is not JSON", FixtureReply::json(200, envelopeWithData(encryptForTest("你好", kSecret))),
       json("你好"), "解密后的数据不是有效的 JSON，直接使用字符串。"},
      {"not base64: unchanged", FixtureReply::json(200, envelopeWithData(badBase64)), json(badBase64.toStdString()),
       "解密或数据处理过程中出错：invalid base64 text"},
      {"not UTF-8: unchanged, never broken text", FixtureReply::json(200, envelopeWithData(notUtf8)),
       json(notUtf8.toStdString()), "解密或数据处理过程中出错：decrypted data is not valid UTF-8"},
      {"text body becomes an object", textBody, json{{"a", 1}}, nullptr},
      {"text body with plain data", plainText, json::array({{{"connect_id", 9901}}, nullptr}),
       "data 字段不是字符串类型，无需解密。"},
      {"html body with plain data", plainHtml, json{{"token", "t"}}, "data 字段不是字符串类型，无需解密。"},
      {"data that is no text", FixtureReply::json(200, R"({"code":0,"data":{"a":1}})"), json{{"a", 1}},
       "data 字段不是字符串类型，无需解密。"},
  };
  for (const auto& c : cases) {
    server.setReply(c.reply);
    // Made anew for each case, so a message from an earlier one cannot satisfy the check.
    testing_support::MessageCapture log;
    const auto r = get(QStringLiteral("/api/region_list"));
    EXPECT_EQ(r.errorCode, 0) << c.name;
    EXPECT_EQ(r.data, c.expected) << c.name;
    if (c.line)
      EXPECT_TRUE(log.lines().contains(QString::fromUtf8(c.line))) << c.name << "\n" << log.all().toStdString();
  }
}

TEST_F(Decryption, OnlyPlainTwoHundredObjectsAreDecrypted) {
  setUpClient();
  const QString cipher = encryptForTest(R"({"a":1})", kSecret);
  {
    testing_support::MessageCapture log;
    // A list has no envelope around it, so the whole body becomes the data.
    server.setReply(FixtureReply::json(200, R"([1,2])"));
    EXPECT_EQ(get(QStringLiteral("/api/x")).data, json::array({1, 2}));
    EXPECT_TRUE(log.lines().contains(QStringLiteral("响应体不是有效的 JSON 格式，停止执行解密。")));
  }
  {
    testing_support::MessageCapture log;
    server.setReply(FixtureReply::json(200, R"({"code":0})"));
    // Without a data field the whole object is handed over, which is why code shows up inside
    // data.
    EXPECT_EQ(get(QStringLiteral("/api/x")).data, (json{{"code", 0}}));
    EXPECT_TRUE(log.lines().contains(QStringLiteral("响应体中不包含 data 字段，停止执行解密。")));
  }
  {
    testing_support::MessageCapture log;
    // The same envelope would be decrypted with status 200; here the status alone prevents it.
    FixtureReply created = FixtureReply::json(201, envelopeWithData(cipher));
    created.reason = "Created";
    server.setReply(created);
    EXPECT_EQ(get(QStringLiteral("/api/x")).msg, QStringLiteral("ok"));
    EXPECT_TRUE(log.lines().contains(QStringLiteral("201 响应状态码不是 200，停止执行解密。")));
  }
  {
    // Error bodies are never decrypted; their code and message still count.
    testing_support::MessageCapture log;
    server.setReply(
        FixtureReply::json(400, json{{"code", 40002}, {"msg", "坏"}, {"data", cipher.toStdString()}}.dump().c_str()));
    const auto r = get(QStringLiteral("/api/x"));
    // The code in the body wins over the HTTP status: 40002, not 400.
    EXPECT_EQ(r.errorCode, 40002);
    EXPECT_EQ(r.msg, QStringLiteral("坏"));
    EXPECT_FALSE(r.data.has_value());
    // The word occurs in the decryption messages checked above, so its absence shows that the step
    // was not even begun.
    EXPECT_FALSE(log.all().contains(QStringLiteral("解密")));
  }
}

TEST_F(Decryption, JsonLabelledAsTextIsReadByItsBody) {
  setUpClient();
  // Wrongly labelled bodies are recognised by their content. A code given as the text "200"
  // becomes the number 200, and bodies without a code count as 0. The data "[1,2]" is not base64,
  // so it stays a text and is not parsed into a list.
  const struct {
    const char* name;
    std::string body;
    int code;
    json data;
  } cases[] = {
      {"plain data object", R"({"code":0,"msg":"ok","data":{"a":1}})", 0, json{{"a", 1}}},
      {"data as a JSON text", R"({"code":"200","data":"[1,2]"})", 200, json("[1,2]")},
      {"a list body", R"([{"id":1}])", 0, json::array({{{"id", 1}}})},
      {"no JSON stays a text", "service unavailable", 0, json("service unavailable")},
  };
  for (const auto& c : cases) {
    FixtureReply reply = FixtureReply::json(200, QByteArray::fromStdString(c.body));
    reply.contentType = "text/plain; charset=utf-8";
    server.setReply(reply);
    const auto r = get(QStringLiteral("/api/order_list"));
    EXPECT_EQ(r.errorCode, c.code) << c.name;
    EXPECT_EQ(r.data, c.data) << c.name;
  }
}
