/*
 * Copies, prints, stores and hashes the sign-in state. toJson and fromJson mirror each other over
 * the same four keys and hand the nested user to User's own pair. Reading is strict about the two
 * flags and lenient about the rest: user and errorMessage may be missing or null, but a value of
 * the wrong type throws ArgumentError.
 */
#include "app/features/auth/model/auth_state.h"

#include <QHashFunctions>

#include "app/features/auth/model/argument_error.h"

namespace app {

namespace {
// No coercion takes place: a missing key, null, 0 or "true" throws just like any other value that
// is not a JSON boolean.
bool boolMember(const nlohmann::json& j, const char* key) {
  const auto it = j.find(key);
  if (it == j.end() || !it->is_boolean())
    throw ArgumentError(QStringLiteral("\"%1\" must be a boolean").arg(QLatin1String(key)));
  return it->get<bool>();
}
}  // namespace

AuthState AuthState::copyWith(const Changes& c) const {
  AuthState s = *this;
  if (c.isLoggedIn) s.isLoggedIn = *c.isLoggedIn;
  if (c.isLoading) s.isLoading = *c.isLoading;
  // The change is a doubled optional: unset keeps the user, while a set one holding an empty inner
  // optional clears it.
  if (c.user) s.user = *c.user;
  if (c.errorMessage) s.errorMessage = *c.errorMessage;
  return s;
}

QString AuthState::toString() const {
  const auto flag = [](bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); };
  return QStringLiteral("AuthState(isLoggedIn: ") + flag(isLoggedIn) + QStringLiteral(", isLoading: ") +
         flag(isLoading) + QStringLiteral(", user: ") + (user ? user->toString() : QStringLiteral("null")) +
         QStringLiteral(", errorMessage: ") + errorMessage.value_or(QStringLiteral("null")) + QLatin1Char(')');
}

nlohmann::ordered_json AuthState::toJson() const {
  nlohmann::ordered_json j;
  j["isLoggedIn"] = isLoggedIn;
  j["isLoading"] = isLoading;
  j["user"] = user ? user->toJson() : nlohmann::ordered_json(nullptr);
  j["errorMessage"] = errorMessage ? nlohmann::ordered_json(errorMessage->toStdString()) : nullptr;
  return j;
}

AuthState AuthState::fromJson(const nlohmann::json& j) {
  if (!j.is_object()) throw ArgumentError(QStringLiteral("a sign-in state must be a JSON object"));
  AuthState s;
  s.isLoggedIn = boolMember(j, "isLoggedIn");
  s.isLoading = boolMember(j, "isLoading");
  if (const auto it = j.find("user"); it != j.end() && !it->is_null()) s.user = User::fromJson(*it);
  if (const auto it = j.find("errorMessage"); it != j.end() && !it->is_null()) {
    if (!it->is_string()) throw ArgumentError(QStringLiteral("\"errorMessage\" must be a text"));
    s.errorMessage = QString::fromStdString(it->get<std::string>());
  }
  return s;
}

// An absent message hashes as the one-character text \x01, which keeps it apart from an empty
// message. Equal states still hash alike, as a QHash needs.
size_t qHash(const AuthState& s, size_t seed) {
  return qHashMulti(seed, s.isLoggedIn, s.isLoading, s.user ? qHash(*s.user) : 0u,
                    s.errorMessage.value_or(QStringLiteral("\x01")));
}

}  // namespace app
