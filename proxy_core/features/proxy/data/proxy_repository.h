#pragma once

#include <QString>
#include <expected>
#include <vector>

#include "proxy_core/features/proxy/model/proxy_failure.h"
#include "proxy_core/features/proxy/model/proxy_group_entity.h"
#include "runtime/task.h"
#include "runtime/value_stream.h"

namespace proxy_core {

// The engine's outbound groups and delay tests, as the app's records.
class ProxyRepository {
 public:
  using Groups = std::vector<ProxyGroupEntity>;
  using GroupsOrFailure = std::expected<Groups, ProxyFailure>;

  virtual ~ProxyRepository() = default;

  // One value per group message while listened to; a malformed message is a
  // failure value and the stream goes on. Opens the engine's group watch at
  // once and throws rt::Error with the engine's text when it refuses.
  virtual rt::ValueStream<GroupsOrFailure> watchActiveProxies() = 0;
  // Success means the engine took the test; delays arrive with later
  // group messages. Only "auto" and "select" can be tested.
  virtual rt::Deferred<void, ProxyFailure> urlTest(QString groupTag) = 0;
};

}  // namespace proxy_core
