/*
 * Checks that secrets sent or received by the client stay out of its log while the caller still
 * gets the data unmasked. The first test sends three requests through the fixture, captures what
 * is logged and searches it for each secret. The second calls the masking function alone, which
 * goes by member name and takes one set of names for requests and another for answers.
 */
#include "app/core/network/log_masking.h"
#include "network/dio_client_fixture.h"
#include "network/test_cipher.h"
#include "support/message_capture.h"

using namespace network_test;
using nlohmann::json;
using testing_support::FixtureReply;

using LogStep = DioClientFixture;

TEST_F(LogStep, NoCredentialReachesTheLog) {
  setUpClient({{QStringLiteral("app_key"), QStringLiteral("appkey-secretish")},
               {QStringLiteral("device_id"), QStringLiteral("dev-1")}});
  testing_support::await(client.authToken().save(QStringLiteral("bearer-tok-77")));
  const json node = {{"host", "1.2.3.4"}, {"wg_key", "node-pass-1"}};
  // The secrets sit at the top level, in an object inside a list and in a nested object, so
  // masking has to walk the whole decrypted tree.
  const json payload = {{"token", "answer-tok-9"},
                        {"nodes", json::array({node})},
                        {"cfg", {{"qn_sk", "storage-sk-1"}, {"qn_ak", "storage-ak-1"}}}};
  const QString cipher = encryptForTest(QByteArray::fromStdString(payload.dump()), kSecret);

  // Capturing starts after the setup, so the searched text comes from the requests.
  testing_support::MessageCapture log;
  server.setReply(FixtureReply::json(200, json{{"code", 0}, {"data", cipher.toStdString()}}.dump().c_str()));
  post(QStringLiteral("/api/login_pwd"),
       json{{"account", "a@b.cn"}, {"pwd", "pass-w0rd"}, {"code", "864209"}, {"deep", {{"token", "req-tok-3"}}}});
  // Answers that carry their data as JSON text, and error answers.
  server.setReply(FixtureReply::json(200, json{{"code", 0}, {"data", payload.dump()}}.dump().c_str()));
  // Here the secrets are inside one long string, where no member name can be matched unless the
  // text is decoded first.
  const auto textForm = get(QStringLiteral("/api/app_config"));
  server.setReply(FixtureReply::json(500, json{{"code", 1}, {"token", "err-tok-5"}}.dump().c_str()));
  get(QStringLiteral("/api/start_connect"));

  // A request that did not arrive would leave less log to search and let the checks below pass for
  // no reason; requests()[0] also needs an entry.
  ASSERT_EQ(server.requests().size(), 3);
  // The signature is not known beforehand, so it is taken from the request the server received.
  const QString signature = server.requests()[0].header("X-App-Sg");
  const QString text = log.all();
  // The account is not masked and has to appear; otherwise an empty log would satisfy the checks
  // that follow.
  EXPECT_TRUE(text.contains(QStringLiteral("a@b.cn"))) << "the log step ran";
  for (const QString& secret :
       {QStringLiteral("appkey-secretish"), QStringLiteral("bearer-tok-77"), signature, kSecret,
        QStringLiteral("pass-w0rd"), QStringLiteral("864209"), QStringLiteral("req-tok-3"),
        QStringLiteral("answer-tok-9"), QStringLiteral("node-pass-1"), QStringLiteral("storage-sk-1"),
        QStringLiteral("storage-ak-1"), QStringLiteral("err-tok-5")})
    EXPECT_FALSE(text.contains(secret)) << secret.toStdString() << "\n" << text.toStdString();
  // Masking is for the log only.
  EXPECT_EQ(textForm.data, json(payload.dump()));
}

TEST(LogMasking, MasksNamedMembersAtAnyDepth) {
  const json in = {{"a", {{"pwd", "x"}, {"list", json::array({{{"code", 1}}, 2})}}}, {"keep", "v"}};
  const json out = app::log_masking::masked(in, app::log_masking::requestSecrets());
  // The number 1 under "code" becomes the text "***" as well, while the bare 2 beside it has no
  // name and stays.
  EXPECT_EQ(out, (json{{"a", {{"pwd", "***"}, {"list", json::array({{{"code", "***"}}, 2})}}}, {"keep", "v"}}));
  // An answer's own "code" is no secret.
  EXPECT_EQ(app::log_masking::masked(json{{"code", 0}}, app::log_masking::answerSecrets()), (json{{"code", 0}}));
}
