#pragma once

#include <QString>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>

namespace proxy_core {

struct UnexpectedConnectionFailure {
  std::optional<QString> error;
  std::optional<QString> stackTrace;
  bool operator==(const UnexpectedConnectionFailure&) const = default;
};
struct MissingVpnPermission {
  std::optional<QString> message;
  bool operator==(const MissingVpnPermission&) const = default;
};
struct MissingNotificationPermission {
  std::optional<QString> message;
  bool operator==(const MissingNotificationPermission&) const = default;
};
struct MissingPrivilege {
  bool operator==(const MissingPrivilege&) const = default;
};
struct InvalidConfigOption {
  std::optional<QString> message;
  bool operator==(const InvalidConfigOption&) const = default;
};
struct InvalidConfig {
  std::optional<QString> message;
  bool operator==(const InvalidConfig&) const = default;
};

// Why a connection failed.
class ConnectionFailure {
 public:
  using Case = std::variant<UnexpectedConnectionFailure, MissingVpnPermission, MissingNotificationPermission,
                            MissingPrivilege, InvalidConfigOption, InvalidConfig>;

  template <class C>
    requires std::is_constructible_v<Case, C>
  ConnectionFailure(C c) : case_(std::move(c)) {}  // NOLINT(google-explicit-constructor)
  static ConnectionFailure unexpected(std::optional<QString> error, std::optional<QString> stackTrace = std::nullopt) {
    return UnexpectedConnectionFailure{std::move(error), std::move(stackTrace)};
  }

  const Case& value() const { return case_; }
  template <class C>
  bool is() const {
    return std::holds_alternative<C>(case_);
  }
  template <class C>
  const C* as() const {
    return std::get_if<C>(&case_);
  }

  QString toString() const;
  bool operator==(const ConnectionFailure&) const = default;

 private:
  Case case_;
};

// An exception that carries a failure through code that throws.
class ConnectionFailureError : public std::exception {
 public:
  explicit ConnectionFailureError(ConnectionFailure f) : failure_(std::move(f)), text_(failure_.toString().toStdString()) {}
  const ConnectionFailure& failure() const { return failure_; }
  const char* what() const noexcept override { return text_.c_str(); }

 private:
  ConnectionFailure failure_;
  std::string text_;
};

}  // namespace proxy_core
