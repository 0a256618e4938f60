#pragma once

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

#include "app/core/network/dio_client.h"
#include "app/core/network/unauthorized_hook.h"
#include "proxy_core/core/preferences/shared_preferences.h"
#include "proxy_core/core/secure_storage/credential_store.h"
#include "support/event_loop.h"
#include "support/guest_api_client.h"
#include "support/stand_in_suite.h"

namespace profile_test {

// The stand-in API server for a whole suite, and the process-wide API
// client pointed at it with fresh stores for each test.
template <class Base = ::testing::Test>
class StandInSession : public testing_support::StandInSuite<Base> {
  using Suite = testing_support::StandInSuite<Base>;

 protected:
  // Points the process-wide client at the server, with `prefs` as its
  // preferences, a keyring in memory and no token.
  static void connect(const std::shared_ptr<proxy_core::SharedPreferences>& prefs) {
    auto& client = app::DioClient::instance();
    testing_support::setUpClient(client, QStringLiteral("qz_profile_test"), QStringLiteral("测试机"));
    client.setPreferences(prefs);
    client.setCredentialStore(proxy_core::makeInMemoryCredentialStore());
    testing_support::await(client.authToken().remove());
    app::unauthorizedNavigator = {};
    app::onForcedSignOut = {};
  }
  void TearDown() override {
    app::unauthorizedNavigator = {};
    app::onForcedSignOut = {};
    Suite::TearDown();
  }

  // The next answer of `path` carries this code and message.
  static void force(const QString& path, int code, const QString& msg, int times = 1) {
    ASSERT_TRUE(Suite::server().force({{QStringLiteral("path"), path},
                                       {QStringLiteral("code"), code},
                                       {QStringLiteral("msg"), msg},
                                       {QStringLiteral("times"), times}}));
  }
  // The next answer of `path` succeeds with this data.
  static void answer(const QString& path, const QJsonObject& data) {
    ASSERT_TRUE(Suite::server().force({{QStringLiteral("path"), path},
                                       {QStringLiteral("code"), 0},
                                       {QStringLiteral("msg"), QStringLiteral("success")},
                                       {QStringLiteral("data"), data}}));
  }
  // The next answer of `path` is the real one, held back `ms`.
  static void delay(const QString& path, int ms) {
    ASSERT_TRUE(Suite::server().force({{QStringLiteral("path"), path}, {QStringLiteral("delay_ms"), ms}}));
  }
  // Sets a level of an account to expire `seconds` from now, or removes it.
  static void membership(const QString& account, int level, qint64 seconds, bool remove = false) {
    const QJsonObject body{{QStringLiteral("account"), account},
                           {QStringLiteral("level"), level},
                           {QStringLiteral("expire_in"), seconds},
                           {QStringLiteral("remove"), remove}};
    ASSERT_FALSE(Suite::server().hook("POST", QStringLiteral("membership"), QJsonDocument(body).toJson()).isEmpty());
  }
  // The API paths the server was asked for, in order.
  static QStringList paths() { return Suite::server().apiPaths(); }
};

inline const QString kVip = QStringLiteral("13800138000");
inline const QString kSvip = QStringLiteral("13900139000");
inline const QString kPassword = QStringLiteral("qs-demo-123");

}  // namespace profile_test
