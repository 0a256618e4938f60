#pragma once

#include <QString>
#include <memory>
#include <nlohmann/json.hpp>

#include "app/core/network/dio_client.h"
#include "support/stand_in_api_server.h"

namespace devices_test {

// The demo account with room for five devices on the stand-in server.
inline const QString kAccount = QStringLiteral("13900139000");
inline const QString kPassword = QStringLiteral("qs-demo-123");

// An API client of one device, as the app sets it up (its own stores and
// public parameters), signed in to `account` with a password; or as a guest
// when `account` is empty. Answers an error text, empty on success.
QString signIn(app::DioClient& client, const QString& deviceId, const QString& name, const QString& platform,
               const QString& account = kAccount);

// The devices the server lists for `client`'s account (a fresh request).
nlohmann::json serverDevices(app::DioClient& client);

}  // namespace devices_test
