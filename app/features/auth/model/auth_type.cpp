/*
 * Converts the account kind to its stored text and back. toString builds on authTypeJsonText, so
 * the printed and the stored spelling cannot drift apart.
 */
#include "app/features/auth/model/auth_type.h"

namespace app {

QString toString(AuthType type) { return QStringLiteral("AuthType.") + authTypeJsonText(type); }

QString authTypeJsonText(AuthType type) {
  return type == AuthType::email ? QStringLiteral("email") : QStringLiteral("phone");
}

std::optional<AuthType> authTypeFromJsonText(const QString& text) {
  if (text == QLatin1String("phone")) return AuthType::phone;
  if (text == QLatin1String("email")) return AuthType::email;
  return std::nullopt;
}

}  // namespace app
