#pragma once

#include <QString>

namespace app {

// The mode of the log-in page: a password or a one-time code.
enum class LoginMethod { password, verification };

// "LoginMethod.password" / "LoginMethod.verification".
QString toString(LoginMethod method);

}  // namespace app
