#pragma once

#include <expected>

#include "proxy_core/features/log/log_failure.h"
#include "runtime/task.h"

namespace proxy_core {

class LogRepository {
 public:
  virtual ~LogRepository() = default;
  // Empties (or creates) both log files, creating the working directory
  // when missing.
  virtual rt::Deferred<void, LogFailure> init() = 0;
};

}  // namespace proxy_core
