/*
 * Describes why a connection can fail as a closed set of small value types, joined in one union
 * that can be compared and printed. ConnectionFailureError wraps such a union where an exception
 * is needed, as when the connection notifier puts its state into error.
 */
#pragma once

#include <QString>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>

#include "runtime/closed_union.h"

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
class ConnectionFailure
    : public rt::ClosedUnion<UnexpectedConnectionFailure, MissingVpnPermission, MissingNotificationPermission,
                             MissingPrivilege, InvalidConfigOption, InvalidConfig> {
 public:
  using ClosedUnion::ClosedUnion;
  // With only an error given, the stack trace stays empty and prints as null.
  static ConnectionFailure unexpected(std::optional<QString> error, std::optional<QString> stackTrace = std::nullopt) {
    return UnexpectedConnectionFailure{std::move(error), std::move(stackTrace)};
  }

  QString toString() const;
  bool operator==(const ConnectionFailure&) const = default;
};

// An exception that carries a failure through code that throws.
class ConnectionFailureError : public std::exception {
 public:
  explicit ConnectionFailureError(ConnectionFailure f)
      : failure_(std::move(f)), text_(failure_.toString().toStdString()) {}
  const ConnectionFailure& failure() const { return failure_; }
  // Returns a pointer into text_, so it is valid only as long as this exception lives. The text is
  // made in the constructor, which leaves nothing here that could throw.
  const char* what() const noexcept override { return text_.c_str(); }

 private:
  // Must stay declared before text_: members are initialised in this order, and text_ is built
  // from failure_ after the argument has been moved into it.
  ConnectionFailure failure_;
  std::string text_;
};

}  // namespace proxy_core
