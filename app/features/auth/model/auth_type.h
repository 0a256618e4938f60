#pragma once

#include <QString>
#include <optional>

namespace app {

// The kind of account identifier; every account form offers phone first.
enum class AuthType { phone, email };

// "AuthType.phone" / "AuthType.email".
QString toString(AuthType type);
// The stored text: "phone" / "email".
QString authTypeJsonText(AuthType type);
// The stored text back; nullopt for anything else (case matters).
std::optional<AuthType> authTypeFromJsonText(const QString& text);

}  // namespace app
