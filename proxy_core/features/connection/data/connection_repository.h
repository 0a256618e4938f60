/*
 * Defines what callers can ask of the engine connection, independent of how it is carried out.
 * Status changes arrive as a stream, while each operation returns a Deferred that yields either a
 * value or a ConnectionFailure, with Unit marking success that has no result to hand back.
 */
#pragma once

#include <QString>
#include <optional>
#include <variant>

#include "proxy_core/features/connection/model/connection_failure.h"
#include "proxy_core/features/connection/model/connection_status.h"
#include "proxy_core/singbox/model/singbox_config_option.h"
#include "runtime/task.h"
#include "runtime/value_stream.h"

namespace proxy_core {

using Unit = std::monostate;

// The engine steps of connecting, disconnecting and reconnecting, and the
// engine's reports as connection states. Deferred operations never throw.
class ConnectionRepository {
 public:
  virtual ~ConnectionRepository() = default;
  virtual rt::ValueStream<ConnectionStatus> watchConnectionStatus() = 0;
  virtual rt::Deferred<SingboxConfigOption, ConnectionFailure> getConfigOption() = 0;
  virtual rt::Deferred<Unit, ConnectionFailure> setup() = 0;
  virtual rt::Deferred<Unit, ConnectionFailure> applyConfigOption(SingboxConfigOption option) = 0;
  virtual rt::Deferred<Unit, ConnectionFailure> connect(QString profileId, bool disableMemoryLimit) = 0;
  virtual rt::Deferred<Unit, ConnectionFailure> disconnect() = 0;
  virtual rt::Deferred<Unit, ConnectionFailure> reconnect(QString profileId, bool disableMemoryLimit) = 0;
  // Empty until an option has been applied, whether directly or as a step of connect or reconnect.
  virtual std::optional<SingboxConfigOption> lastAppliedOption() const = 0;
};

}  // namespace proxy_core
