#pragma once

#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

#include "app/features/auth/model/user.h"

namespace app {

// The sign-in state holder's state. The default value is the state before
// any log-in and after a log-out.
struct AuthState {
  bool isLoggedIn = false;
  bool isLoading = false;
  std::optional<User> user;
  std::optional<QString> errorMessage;

  struct Changes {
    std::optional<bool> isLoggedIn = std::nullopt;
    std::optional<bool> isLoading = std::nullopt;
    std::optional<std::optional<User>> user = std::nullopt;
    std::optional<std::optional<QString>> errorMessage = std::nullopt;
  };
  AuthState copyWith(const Changes& changes) const;

  bool operator==(const AuthState&) const = default;
  QString toString() const;

  nlohmann::ordered_json toJson() const;
  static AuthState fromJson(const nlohmann::json& json);
};

size_t qHash(const AuthState& state, size_t seed = 0);

}  // namespace app
