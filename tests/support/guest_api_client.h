#pragma once

#include <QString>

namespace app {
class DioClient;
}

namespace testing_support {

// Points `client` at the server the settings name, with the app's public
// parameters for `deviceId` and `deviceName` (its stores stay as they are).
void setUpClient(app::DioClient& client, const QString& deviceId,
                 const QString& deviceName = QStringLiteral("测试的 Mac"));

// Sets `client` up as the app would against the server the settings name
// (fresh in-memory stores, the public parameters with `deviceId`), signs in
// as a guest and keeps the token. Answers an error text, empty on success.
QString signInAsGuest(app::DioClient& client, const QString& deviceId);

}  // namespace testing_support
