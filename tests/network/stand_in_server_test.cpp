#include <gtest/gtest.h>

#include "app/core/network/dio_client.h"
#include "app/core/network/unauthorized_hook.h"
#include "proxy_core/core/preferences/shared_preferences.h"
#include "proxy_core/core/secure_storage/credential_store.h"
#include "runtime/settings.h"
#include "support/event_loop.h"
#include "support/stand_in_suite.h"

using testing_support::await;

namespace {

int g_signOuts = 0;

// The co_return is what makes this a coroutine; without it the function would return no task.
rt::Task<void> countSignOut() {
  ++g_signOuts;
  co_return;
}

}  // namespace

// The client against the stand-in API server, which checks key, time stamp
// and signature of every request and encrypts its answers.
class AgainstStandIn : public testing_support::StandInSuite<> {
 protected:
  void SetUp() override {
    StandInSuite::SetUp();
    // A skip or fatal failure in the base SetUp only returns from that function, so it has to be
    // checked here before the rest of the setup runs.
    if (IsSkipped() || HasFatalFailure()) return;
    // These globals outlive a test. A handled flag left over from the test that signs out would
    // keep a later 401 from running the hook.
    app::unauthorizedHandled = false;
    g_signOuts = 0;
    app::onUnauthorized = countSignOut;
    prefs = proxy_core::SharedPreferences::inMemory();
    client.setPreferences(prefs);
    client.setCredentialStore(proxy_core::makeInMemoryCredentialStore());
    setUpClient(client);
  }
  // The settings are read again on each call. The bad-signature test relies on this when it
  // changes the secret and sets the client up a second time.
  static void setUpClient(app::DioClient& c) {
    const QString secret = rt::Settings::instance().text(QStringLiteral("api_secret"));
    c.setup(app::CryptoUtil(secret, secret),
            {{QStringLiteral("app_key"), rt::Settings::instance().text(QStringLiteral("app_key"))},
             {QStringLiteral("platform"), QStringLiteral("macos")},
             {QStringLiteral("device_id"), QStringLiteral("qz_111_22")},
             {QStringLiteral("device_name"), QStringLiteral("测试的 Mac")},
             {QStringLiteral("ad_channel"), QStringLiteral("guanwang")}});
  }

  std::shared_ptr<proxy_core::SharedPreferences> prefs;
  app::DioClient client;
};

TEST_F(AgainstStandIn, SignedRequestsAreAcceptedAndEncryptedAnswersDecrypted) {
  const auto guest = await(client.get(QStringLiteral("/api/yk_login")));
  ASSERT_EQ(guest.errorCode, 0) << guest.toString().toStdString();
  ASSERT_TRUE(guest.data && guest.data->is_object()) << guest.toString().toStdString();
  // value() throws on anything but an object, hence the is_object() check before it. A missing
  // token comes back as an empty text and is caught by the next line.
  const auto token = QString::fromStdString(guest.data->value("token", std::string()));
  ASSERT_FALSE(token.isEmpty());
  // Once saved, the guest's token goes out with the following request.
  ASSERT_TRUE(await(client.authToken().save(token)));

  const auto devices = await(client.get(QStringLiteral("/api/device_list")));
  EXPECT_EQ(devices.errorCode, 0) << devices.toString().toStdString();
  ASSERT_TRUE(devices.data.has_value());
  // dump() leaves UTF-8 unescaped by default, so the name can be searched for as it was given in
  // the setup.
  EXPECT_NE(devices.data->dump().find("测试的 Mac"), std::string::npos) << "the UTF-8 device name arrived";
  EXPECT_EQ(g_signOuts, 0);
}

TEST_F(AgainstStandIn, FormFieldsArriveAsJson) {
  app::FormData form;
  // The file goes along with the two text fields and must not keep the login from succeeding.
  form.add(QStringLiteral("account"), QStringLiteral("13800138000"))
      .add(QStringLiteral("pwd"), QStringLiteral("qs-demo-123"))
      .addFile(QStringLiteral("avatar"), {QStringLiteral("a.png"), QByteArray("png"), QStringLiteral("image/png")});
  const auto r = await(client.post(QStringLiteral("/api/login_pwd"), form));
  EXPECT_EQ(r.errorCode, 0) << r.toString().toStdString();
}

TEST_F(AgainstStandIn, ABadSignatureIsRefusedWithoutSigningOut) {
  const QString appKey = rt::Settings::instance().text(QStringLiteral("app_key"));
  // The base URL and app key keep their values and only the secret changes, so the server sees a
  // key it knows with a signature that does not match.
  rt::Settings::instance().setValues({{QStringLiteral("api_base_url"), server().baseUrl()},
                                      {QStringLiteral("app_key"), appKey},
                                      {QStringLiteral("api_secret"), QStringLiteral("0000000000000000")}});
  setUpClient(client);
  const auto r = await(client.get(QStringLiteral("/api/region_list")));
  EXPECT_EQ(r.errorCode, 403);
  EXPECT_EQ(r.msg, QStringLiteral("请求签名校验失败"));
  EXPECT_EQ(g_signOuts, 0);
}

TEST_F(AgainstStandIn, AnUnknownTokenSignsOut) {
  // Set beforehand, so that the false found later is a change made by the sign-out.
  prefs->setBool(QStringLiteral("auth_logged_in"), true);
  ASSERT_TRUE(await(client.authToken().save(QStringLiteral("no-such-token"))));
  const auto r = await(client.get(QStringLiteral("/api/get_userinfo")));
  EXPECT_EQ(r.errorCode, 401);
  EXPECT_EQ(g_signOuts, 1);
  EXPECT_EQ(prefs->getBool(QStringLiteral("auth_logged_in")), false);
  EXPECT_TRUE(client.authToken().current().isEmpty());
}
