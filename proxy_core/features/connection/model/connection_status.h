/*
 * Models the connection as one of four states, of which only the disconnected one carries data. A
 * failed connection is therefore still a disconnected one, told apart by the failure stored in it.
 */
#pragma once

#include <QString>
#include <optional>
#include <type_traits>
#include <variant>

#include "proxy_core/features/connection/model/connection_failure.h"
#include "runtime/closed_union.h"

namespace proxy_core {

struct Disconnected {
  // Empty when the connection is down without a failure, which is also the default status.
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
class ConnectionStatus : public rt::ClosedUnion<Disconnected, Connecting, Connected, Disconnecting> {
 public:
  using ClosedUnion::ClosedUnion;
  ConnectionStatus() : ClosedUnion(Disconnected{}) {}
  static ConnectionStatus disconnected() { return Disconnected{}; }
  static ConnectionStatus disconnected(ConnectionFailure f) { return Disconnected{std::move(f)}; }
  static ConnectionStatus connecting() { return Connecting{}; }
  static ConnectionStatus connected() { return Connected{}; }
  static ConnectionStatus disconnecting() { return Disconnecting{}; }

  bool isDisconnected() const { return is<Disconnected>(); }
  bool isConnected() const { return is<Connected>(); }
  // The answer has two levels: nullptr means not disconnected, and a pointer to an empty optional
  // means disconnected without a failure. Callers must test both. The pointer leads into this
  // status and must not outlive it.
  const std::optional<ConnectionFailure>* failure() const {
    auto* d = as<Disconnected>();
    return d ? &d->connectionFailure : nullptr;
  }

  QString toString() const;
  // "DISCONNECTED", "CONNECTION FAILURE: ...", "CONNECTING", ...
  QString format() const;
  bool operator==(const ConnectionStatus&) const = default;
};

}  // namespace proxy_core
