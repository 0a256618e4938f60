/*
 * Sends real HTTP requests to the fixture server and checks both directions: the headers,
 * signature and body that arrive there, and the response the caller gets back. Base address,
 * signing and decryption take effect only with setup, so tests of normal requests call setUpClient
 * first. Failures are not thrown at the caller: they come back as a response, with the HTTP status
 * or the body's own code if there was an answer and -1 if there was none.
 */
#include "network/dio_client_fixture.h"
#include "network/test_cipher.h"
#include "support/message_capture.h"

using namespace network_test;
using nlohmann::json;
using testing_support::FixtureReply;

namespace {

// A value for each public parameter, plus app_version, which must not be sent as a header of its
// own.
QVariantMap fullParams() {
  return {{QStringLiteral("app_key"), QStringLiteral("appkey-4711")},
          {QStringLiteral("platform"), QStringLiteral("macos")},
          {QStringLiteral("device_id"), QStringLiteral("qz_602652631_3")},
          {QStringLiteral("device_name"), QStringLiteral("我的 Mac")},
          {QStringLiteral("ad_channel"), QStringLiteral("guanwang")},
          {QStringLiteral("app_version"), QStringLiteral("1.0.0")}};
}

}  // namespace

using DioClientRequests = DioClientFixture;

TEST_F(DioClientRequests, SignedRequestCarriesPublicParametersTokenAndSignature) {
  setUpClient(fullParams());
  // Saved through the client's own token store, from which the Authorization header is filled.
  testing_support::await(client.authToken().save(QStringLiteral("tok-abc")));

  const auto r = get(QStringLiteral("/api/region_list"));
  EXPECT_EQ(r.errorCode, 0);
  ASSERT_EQ(server.requests().size(), 1);
  const auto& req = server.requests()[0];
  EXPECT_EQ(req.method, "GET");
  EXPECT_EQ(req.path, QStringLiteral("/api/region_list"));
  EXPECT_EQ(req.header("X-App-Key"), QStringLiteral("appkey-4711"));
  EXPECT_EQ(req.header("X-App-Platform"), QStringLiteral("macos"));
  EXPECT_EQ(req.header("X-App-Device-Id"), QStringLiteral("qz_602652631_3"));
  EXPECT_EQ(req.header("X-App-Device-Name"), QStringLiteral("我的 Mac"));
  EXPECT_EQ(req.header("X-App-Ad-Channel"), QStringLiteral("guanwang"));
  EXPECT_EQ(req.header("Authorization"), QStringLiteral("Bearer tok-abc"));
  // The time is kNowMs from the fake clock and is part of the signature below. That is the MD5 of
  // the values joined without separators in the order of their names (ad_channel, app_key,
  // device_id, platform), then the time, then the secret. A different order gives a different
  // signature.
  EXPECT_EQ(req.header("X-App-Ts"), QStringLiteral("1700000000123"));
  // The device name, path and body are not signed.
  EXPECT_EQ(req.header("X-App-Sg"),
            md5Hex(QStringLiteral("guanwangappkey-4711qz_602652631_3macos1700000000123") + kSecret));
  EXPECT_EQ(req.header("Accept"), QStringLiteral("application/json"));
  EXPECT_EQ(req.header("Content-Type"), QStringLiteral("application/json"));
  EXPECT_FALSE(req.headers.contains("x-app-version"));
}

TEST_F(DioClientRequests, EmptyParametersSignTheTimeStampAndSecretAlone) {
  setUpClient();
  get(QStringLiteral("/api/yk_login"));
  ASSERT_EQ(server.requests().size(), 1);
  const auto& req = server.requests()[0];
  // value() gives an empty result for a missing header as well, so both missing and empty are
  // accepted here. Authorization, below, must be missing altogether.
  for (const char* h : {"x-app-key", "x-app-platform", "x-app-device-id", "x-app-device-name", "x-app-ad-channel"})
    EXPECT_TRUE(req.headers.value(h).isEmpty()) << h;
  EXPECT_FALSE(req.headers.contains("authorization"));
  EXPECT_EQ(req.header("X-App-Sg"), md5Hex(QStringLiteral("1700000000123") + kSecret));
}

TEST_F(DioClientRequests, BeforeSetupNoBaseAddressNoSignatureNoDecryption) {
  const QString cipher = encryptForTest(R"({"x":1})", kSecret);
  // Base64 text has no characters that JSON needs to escape, so the body can be put together by
  // hand.
  server.setReply(FixtureReply::json(200, QByteArray(R"({"code":0,"data":")") + cipher.toLatin1() + "\"}"));

  // A bare path has no host to go to, so the call fails before anything reaches the server.
  EXPECT_EQ(get(QStringLiteral("/api/region_list")).errorCode, -1) << "no base address yet";
  EXPECT_TRUE(server.requests().isEmpty());

  // A full address works even without a base address, which lets this test look at a request made
  // before setup.
  const auto r = get(server.baseUrl() + QStringLiteral("/api/region_list"));
  ASSERT_EQ(server.requests().size(), 1);
  EXPECT_FALSE(server.requests()[0].headers.contains("x-app-ts"));
  EXPECT_FALSE(server.requests()[0].headers.contains("x-app-sg"));
  // The cipher text arrives untouched, although the same secret would decrypt it after setup.
  EXPECT_EQ(r.data, json(cipher.toStdString()));
}

TEST_F(DioClientRequests, WithoutAServerAddressNothingIsSentAndTheSettingsAreBlamed) {
  // An address made only of spaces counts as missing, just like an empty one.
  for (const char* base : {"", "   "}) {
    SCOPED_TRACE(base);
    rt::Settings::instance().setValues(
        {{QStringLiteral("api_base_url"), QString::fromLatin1(base)}, {QStringLiteral("api_secret"), kSecret}});
    // A new client for each round, so no address from an earlier setup can be left in it.
    app::DioClient bare;
    bare.setup(app::CryptoUtil(kSecret, kSecret), {});
    const auto r = testing_support::await(bare.get(QStringLiteral("/api/yk_login")));
    EXPECT_EQ(r.errorCode, -1);
    // The text points to the settings, so the user does not take this for a network failure.
    EXPECT_EQ(r.msg, QString::fromUtf8(app::kSettingsDamaged));
  }
  EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(DioClientRequests, FormDataGoesAsJsonWithoutItsFileParts) {
  setUpClient();
  testing_support::MessageCapture log;
  app::FormData form;
  // The field "type" is added twice and the later value wins, so "2" is sent. The file part has no
  // JSON form; it is left out with a message, and the rest of the form is still sent.
  form.add(QStringLiteral("type"), QStringLiteral("1"))
      .add(QStringLiteral("content"), QStringLiteral("卡顿"))
      .add(QStringLiteral("type"), QStringLiteral("2"))
      .addFile(QStringLiteral("img"), {QStringLiteral("a.png"), QByteArray("\x89PNG"), QStringLiteral("image/png")});
  post(QStringLiteral("/api/feedback_commit"), form);

  ASSERT_EQ(server.requests().size(), 1);
  const auto& req = server.requests()[0];
  EXPECT_EQ(req.method, "POST");
  EXPECT_EQ(req.header("Content-Type"), QStringLiteral("application/json"));
  // Compared as parsed JSON, so the order of the keys in the body does not matter.
  EXPECT_EQ(json::parse(req.body.toStdString()), (json{{"type", "2"}, {"content", "卡顿"}}));
  EXPECT_TRUE(log.lines().contains(QStringLiteral("表单字段 img 是文件类型，无法转换为 JSON。")));
  EXPECT_TRUE(log.lines().contains(QStringLiteral("POST/PUT 请求已将表单数据转换为 JSON 格式。")));
}

TEST_F(DioClientRequests, JsonBodyIsSentAsItStands) {
  setUpClient();
  post(QStringLiteral("/api/node_list"), json{{"iso_code", "JP"}});
  ASSERT_EQ(server.requests().size(), 1);
  EXPECT_EQ(json::parse(server.requests()[0].body.toStdString()), (json{{"iso_code", "JP"}}));
}

TEST_F(DioClientRequests, FailuresBecomeEnvelopes) {
  setUpClient();
  // This body has no code, so the HTTP status becomes the errorCode, while the text is taken from
  // its "message" field.
  server.setReply(FixtureReply::json(404, R"({"message":"接口不存在"})"));
  const auto notFound = get(QStringLiteral("/api/none"));
  EXPECT_EQ(notFound.errorCode, 404);
  EXPECT_EQ(notFound.msg, QStringLiteral("接口不存在"));
  EXPECT_FALSE(notFound.data.has_value());

  FixtureReply drop;
  // The connection closes without a status line, so there is no HTTP status to report and -1 is
  // used.
  drop.closeWithoutAnswer = true;
  server.setReply(drop);
  const auto dropped = get(QStringLiteral("/api/region_list"));
  EXPECT_EQ(dropped.errorCode, -1);
  EXPECT_FALSE(dropped.msg.isEmpty());

  // Nothing listens on a port that was just given up.
  quint16 deadPort = 0;
  {
    // Takes a free port and gives it up when the scope ends, so the address is well formed but the
    // connection is refused.
    testing_support::ApiFixtureServer gone;
    deadPort = gone.port();
  }
  rt::Settings::instance().setValues(
      {{QStringLiteral("api_base_url"), QStringLiteral("http://127.0.0.1:%1").arg(deadPort)},
       {QStringLiteral("api_secret"), kSecret}});
  // Setup runs again so that the client takes up the new address in place of the fixture server's.
  setUpClient();
  const auto refused = get(QStringLiteral("/api/region_list"));
  EXPECT_EQ(refused.errorCode, -1);
  EXPECT_FALSE(refused.msg.isEmpty());
  // That text says no more than that the request failed; here the caller must get the actual
  // cause.
  EXPECT_NE(refused.msg, QStringLiteral("请求失败")) << "the error's own message";
}

TEST_F(DioClientRequests, SilentServerTimesOut) {
  setUpClient();
  // Shortened from the default of 15 seconds to keep the test quick. They are changed after setup
  // and must still apply to the next request.
  client.httpClient().options().connectTimeoutMs = 300;
  client.httpClient().options().receiveTimeoutMs = 300;
  FixtureReply slow = FixtureReply::json(200, R"({"code":0})");
  // Ten times the limit, so that even on a slow machine the reply does not arrive before the
  // time-out.
  slow.delayMs = 3000;
  server.setReply(slow);
  const auto r = get(QStringLiteral("/api/region_list"));
  EXPECT_EQ(r.errorCode, -1);
  // The message names the limit that was in force, which shows that the shortened value was used.
  EXPECT_TRUE(r.msg.contains(QStringLiteral("300 ms"))) << r.msg.toStdString();
}

// Looks at a client as constructed, with no settings, stores or setup. The base address is empty
// and decryption is off until setup is called.
TEST(DioClientDefaults, FifteenSecondTimeOutsAndJsonHeaders) {
  app::DioClient client;
  auto& options = client.httpClient().options();
  EXPECT_EQ(options.connectTimeoutMs, 15000);
  EXPECT_EQ(options.receiveTimeoutMs, 15000);
  EXPECT_EQ(options.headers.value(QStringLiteral("content-type")), QStringLiteral("application/json"));
  EXPECT_EQ(options.headers.value(QStringLiteral("Accept")), QStringLiteral("application/json"));
  EXPECT_TRUE(client.baseUrl().isEmpty());
  EXPECT_FALSE(client.decryptEnabled());
}
