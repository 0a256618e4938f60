/*
 * Signs an API client in as a chosen device and reads back the devices the server lists for its
 * account. Signing in runs in a fixed order: stores, setup with the public parameters, the login
 * request, then saving the token that came back.
 */
#include "devices/device_stand_in.h"

#include "app/core/network/json_payload.h"
#include "proxy_core/core/preferences/shared_preferences.h"
#include "proxy_core/core/secure_storage/credential_store.h"
#include "runtime/settings.h"
#include "support/event_loop.h"

namespace devices_test {

QString signIn(app::DioClient& client, const QString& deviceId, const QString& name, const QString& platform,
               const QString& account) {
  const auto& settings = rt::Settings::instance();
  const QString secret = settings.text(QStringLiteral("api_secret"));
  // Memory-only stores leave nothing on disk, so clients in one test process can act as different
  // devices. They are in place before the token is saved further down.
  client.setPreferences(proxy_core::SharedPreferences::inMemory());
  client.setCredentialStore(proxy_core::makeInMemoryCredentialStore());
  client.setup(app::CryptoUtil(secret, secret), {{QStringLiteral("app_key"), settings.text(QStringLiteral("app_key"))},
                                                 {QStringLiteral("platform"), platform},
                                                 {QStringLiteral("device_id"), deviceId},
                                                 {QStringLiteral("device_name"), name},
                                                 {QStringLiteral("ad_channel"), QStringLiteral("guanwang")}});
  const auto answer = account.isEmpty()
                          ? testing_support::await(client.get(QStringLiteral("/api/yk_login")))
                          : testing_support::await(client.post(
                                QStringLiteral("/api/login_pwd"),
                                nlohmann::json{{"account", account.toStdString()}, {"pwd", kPassword.toStdString()}}));
  // Ruling out anything but an object here matters for the next step, since value() throws on
  // other JSON types.
  if (answer.errorCode != 0 || !answer.data || !answer.data->is_object()) return answer.toString();
  // A missing token reads as empty text and is treated as a failure; save is then not called at
  // all.
  const auto token = QString::fromStdString(answer.data->value("token", std::string()));
  if (token.isEmpty() || !testing_support::await(client.authToken().save(token)))
    return QStringLiteral("the token was not kept");
  return {};
}

nlohmann::json serverDevices(app::DioClient& client) {
  const auto answer = testing_support::await(client.get(QStringLiteral("/api/device_list")));
  // An answer without a list becomes an empty array, so callers can always iterate, but they
  // cannot tell it from an account without devices.
  return app::payloadList(answer.data).value_or(nlohmann::json::array());
}

}  // namespace devices_test
