/*
 * Prepares an API client from the process's settings and can sign it in as a guest. The sign-in
 * replaces both stores, configures the client, requests a guest login and saves the token from the
 * answer, stopping with a text at the first step that fails.
 */
#include "support/guest_api_client.h"

#include "app/core/network/dio_client.h"
#include "proxy_core/core/preferences/shared_preferences.h"
#include "proxy_core/core/secure_storage/credential_store.h"
#include "runtime/settings.h"
#include "support/event_loop.h"

namespace testing_support {

void setUpClient(app::DioClient& client, const QString& deviceId, const QString& deviceName) {
  const auto& settings = rt::Settings::instance();
  // One setting fills both arguments of CryptoUtil.
  const QString secret = settings.text(QStringLiteral("api_secret"));
  client.setup(app::CryptoUtil(secret, secret), {{QStringLiteral("app_key"), settings.text(QStringLiteral("app_key"))},
                                                 {QStringLiteral("platform"), QStringLiteral("macos")},
                                                 {QStringLiteral("device_id"), deviceId},
                                                 {QStringLiteral("device_name"), deviceName},
                                                 {QStringLiteral("ad_channel"), QStringLiteral("guanwang")}});
}

QString signInAsGuest(app::DioClient& client, const QString& deviceId) {
  // The stores are swapped before the login, so the token saved below goes with the fresh ones and
  // not with those the client had.
  client.setPreferences(proxy_core::SharedPreferences::inMemory());
  client.setCredentialStore(proxy_core::makeInMemoryCredentialStore());
  setUpClient(client, deviceId);
  const auto guest = await(client.get(QStringLiteral("/api/yk_login")));
  // An answer without an error code still fails here when its data is absent or not an object,
  // since the token is looked up by key.
  if (guest.errorCode != 0 || !guest.data || !guest.data->is_object()) return guest.toString();
  const auto token = QString::fromStdString(guest.data->value("token", std::string()));
  // A missing token reads as empty and is refused before save() is called.
  if (token.isEmpty() || !await(client.authToken().save(token))) return QStringLiteral("the guest token was not kept");
  return {};
}

}  // namespace testing_support
