#pragma once

#include <QString>
#include <optional>
#include <type_traits>
#include <variant>

#include "proxy_core/features/connection/model/connection_failure.h"

namespace proxy_core {

struct Disconnected {
  std::optional<ConnectionFailure> connectionFailure;
  bool operator==(const Disconnected&) const = default;
};
struct Connecting {
  bool operator==(const Connecting&) const = default;
};
struct Connected {
  bool operator==(const Connected&) const = default;
};
struct Disconnecting {
  bool operator==(const Disconnecting&) const = default;
};

// The proxy core's view of the VPN connection.
class ConnectionStatus {
 public:
  using Case = std::variant<Disconnected, Connecting, Connected, Disconnecting>;

  ConnectionStatus() : case_(Disconnected{}) {}
  template <class C>
    requires std::is_constructible_v<Case, C>
  ConnectionStatus(C c) : case_(std::move(c)) {}  // NOLINT(google-explicit-constructor)
  static ConnectionStatus disconnected() { return Disconnected{}; }
  static ConnectionStatus disconnected(ConnectionFailure f) { return Disconnected{std::move(f)}; }
  static ConnectionStatus connecting() { return Connecting{}; }
  static ConnectionStatus connected() { return Connected{}; }
  static ConnectionStatus disconnecting() { return Disconnecting{}; }

  const Case& value() const { return case_; }
  template <class C>
  bool is() const {
    return std::holds_alternative<C>(case_);
  }
  bool isDisconnected() const { return is<Disconnected>(); }
  bool isConnected() const { return is<Connected>(); }
  const std::optional<ConnectionFailure>* failure() const {
    auto* d = std::get_if<Disconnected>(&case_);
    return d ? &d->connectionFailure : nullptr;
  }

  QString toString() const;
  // "DISCONNECTED", "CONNECTION FAILURE: ...", "CONNECTING", ...
  QString format() const;
  bool operator==(const ConnectionStatus&) const = default;

 private:
  Case case_;
};

}  // namespace proxy_core
