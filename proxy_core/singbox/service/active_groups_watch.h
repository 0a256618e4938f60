#pragma once

#include <memory>
#include <vector>

#include "proxy_core/core/logger/logger.h"
#include "proxy_core/gen/singbox_native_library.h"
#include "proxy_core/singbox/model/singbox_outbound_group.h"
#include "runtime/receive_port.h"
#include "runtime/value_stream.h"

namespace proxy_core {

// One engine command client for the outbound groups (command 13) and the
// port it posts to. The engine has a single client per command, and
// stopping it stops it for everyone, so all watchers share one watch: it
// starts with the first and stops when the last of them leaves.
class ActiveGroupsWatch {
 public:
  using Groups = std::vector<SingboxOutboundGroup>;
  static constexpr int kCommand = 13;

  // Opens the port and starts the client; throws rt::Error with the
  // engine's text when it refuses (the port is closed again).
  static std::shared_ptr<ActiveGroupsWatch> open(std::shared_ptr<SingboxNativeLibrary> library);
  ~ActiveGroupsWatch();
  ActiveGroupsWatch(const ActiveGroupsWatch&) = delete;
  ActiveGroupsWatch& operator=(const ActiveGroupsWatch&) = delete;

  // A stream for one watcher. It holds the watch from now until its last
  // listener leaves, or until it is dropped unheard; after that it is
  // closed (watch again for a new one).
  static rt::ValueStream<Groups> lease(std::shared_ptr<ActiveGroupsWatch> watch);

  std::int64_t port() const { return port_->port(); }

  // One group message that is no "error:" text; throws rt::Error for
  // anything that is not a list of groups.
  static Groups decode(const QByteArray& message);

 private:
  explicit ActiveGroupsWatch(std::shared_ptr<SingboxNativeLibrary> library);
  static void deliver(const rt::ValueStream<Groups>& groups, const Logger& logger, const QByteArray& message);

  std::shared_ptr<SingboxNativeLibrary> library_;
  Logger logger_;
  rt::ValueStream<Groups> groups_;
  std::unique_ptr<rt::ReceivePort> port_;
};

}  // namespace proxy_core
