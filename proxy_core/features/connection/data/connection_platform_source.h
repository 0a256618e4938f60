#pragma once

#include "runtime/task.h"

namespace proxy_core {

class ConnectionPlatformSource {
 public:
  virtual ~ConnectionPlatformSource() = default;
  // True when the process runs with the effective user id 0.
  virtual rt::Task<bool> checkPrivilege() = 0;
};

class ConnectionPlatformSourceImpl : public ConnectionPlatformSource {
 public:
  rt::Task<bool> checkPrivilege() override;
};

}  // namespace proxy_core
