#pragma once

#include <QString>
#include <optional>

#include "app/features/auth/model/auth_type.h"

namespace app {

// The input checks of the account forms: none when the input is
// acceptable, else the text shown under the field.

// "手机号" / "邮箱".
QString accountKindName(AuthType type);

std::optional<QString> validateAccount(const QString& text, AuthType type);
std::optional<QString> validatePassword(const QString& text);
std::optional<QString> validateNewPassword(const QString& text);
std::optional<QString> validateCode(const QString& text);

}  // namespace app
