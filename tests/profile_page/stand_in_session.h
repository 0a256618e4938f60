#pragma once

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "app/core/network/dio_client.h"
#include "app/core/network/unauthorized_hook.h"
#include "proxy_core/core/preferences/shared_preferences.h"
#include "proxy_core/core/secure_storage/credential_store.h"
#include "runtime/settings.h"
#include "support/event_loop.h"
#include "support/stand_in_api_server.h"

namespace profile_test {

// The stand-in API server for a whole suite, and the process-wide API
// client pointed at it with fresh stores for each test.
class StandInSession {
 public:
  static void startServer() {
    server_ = new testing_support::StandInApiServer();
    started_ = server_->start();
  }
  static void stopServer() {
    delete server_;
    server_ = nullptr;
  }

  // False (and a failed assertion) when the server is not there.
  static void connect(const std::shared_ptr<proxy_core::SharedPreferences>& prefs) {
    ASSERT_TRUE(started_) << server_->error().toStdString();
    server_->hook("POST", QStringLiteral("reset"));
    auto& settings = rt::Settings::instance();
    settings.load(server_->settingsPath());
    const QString secret = settings.text(QStringLiteral("api_secret"));
    auto& client = app::DioClient::instance();
    client.setup(app::CryptoUtil(secret, secret),
                 {{QStringLiteral("app_key"), settings.text(QStringLiteral("app_key"))},
                  {QStringLiteral("platform"), QStringLiteral("macos")},
                  {QStringLiteral("device_id"), QStringLiteral("qz_profile_test")},
                  {QStringLiteral("device_name"), QStringLiteral("测试机")},
                  {QStringLiteral("ad_channel"), QStringLiteral("guanwang")}});
    client.setPreferences(prefs);
    client.setCredentialStore(proxy_core::makeInMemoryCredentialStore());
    testing_support::await(client.authToken().remove());
    app::unauthorizedHandled = false;
    app::onUnauthorized = {};
    app::unauthorizedNavigator = {};
    app::onForcedSignOut = {};
  }
  static void disconnect() {
    app::onUnauthorized = {};
    app::unauthorizedNavigator = {};
    app::onForcedSignOut = {};
    rt::Settings::instance().setValues({});
  }

  // The next answer of `path` carries this code and message.
  static void force(const QString& path, int code, const QString& msg, int times = 1) {
    const QJsonObject order{{QStringLiteral("path"), path},
                            {QStringLiteral("code"), code},
                            {QStringLiteral("msg"), msg},
                            {QStringLiteral("times"), times}};
    ASSERT_FALSE(server_->hook("POST", QStringLiteral("force"), QJsonDocument(order).toJson()).isEmpty());
  }
  // The next answer of `path` succeeds with this data.
  static void answer(const QString& path, const QJsonObject& data) {
    const QJsonObject order{{QStringLiteral("path"), path},
                            {QStringLiteral("code"), 0},
                            {QStringLiteral("msg"), QStringLiteral("success")},
                            {QStringLiteral("data"), data}};
    ASSERT_FALSE(server_->hook("POST", QStringLiteral("force"), QJsonDocument(order).toJson()).isEmpty());
  }
  // The next answer of `path` is the real one, held back `ms`.
  static void delay(const QString& path, int ms) {
    const QJsonObject order{{QStringLiteral("path"), path}, {QStringLiteral("delay_ms"), ms}};
    ASSERT_FALSE(server_->hook("POST", QStringLiteral("force"), QJsonDocument(order).toJson()).isEmpty());
  }
  // Sets a level of an account to expire `seconds` from now, or removes it.
  static void membership(const QString& account, int level, qint64 seconds, bool remove = false) {
    const QJsonObject body{{QStringLiteral("account"), account},
                           {QStringLiteral("level"), level},
                           {QStringLiteral("expire_in"), seconds},
                           {QStringLiteral("remove"), remove}};
    ASSERT_FALSE(server_->hook("POST", QStringLiteral("membership"), QJsonDocument(body).toJson()).isEmpty());
  }
  // The API paths the server was asked for, in order.
  static QStringList paths() {
    QStringList out;
    const auto list = QJsonDocument::fromJson(server_->hook("GET", QStringLiteral("api_requests"))).array();
    for (const auto& r : list) out << r.toObject().value(QStringLiteral("path")).toString();
    return out;
  }

  static bool skipped() { return qEnvironmentVariableIsEmpty("KR_SOURCE_DIR"); }

 private:
  static inline testing_support::StandInApiServer* server_ = nullptr;
  static inline bool started_ = false;
};

inline const QString kVip = QStringLiteral("13800138000");
inline const QString kSvip = QStringLiteral("13900139000");
inline const QString kPassword = QStringLiteral("qs-demo-123");

}  // namespace profile_test
