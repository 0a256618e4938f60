#pragma once

#include <QString>

namespace app::auth_keys {

// The sign-in keys of the preferences store. The token itself lives in the
// credential store (DioClient::authToken()), under the same name.
inline const QString loggedIn = QStringLiteral("auth_logged_in");
inline const QString isGuest = QStringLiteral("is_guest");
inline const QString user = QStringLiteral("auth_user");

}  // namespace app::auth_keys
