#pragma once

#include "proxy_core/core/logger/log_record.h"

namespace proxy_core {

// Something that turns records into output. Printers never report failures.
class LogPrinter {
 public:
  virtual ~LogPrinter() = default;
  virtual void print(const LogRecord& record) = 0;
};

}  // namespace proxy_core
