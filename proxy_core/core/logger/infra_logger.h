#pragma once

#include "proxy_core/core/logger/logger.h"

namespace proxy_core {

// Role of infrastructure classes (repositories, preference entries, the
// database): they log under their own class name.
class InfraLogger {
 protected:
  explicit InfraLogger(const QString& className) : loggy_(className) {}
  const Logger& loggy() const { return loggy_; }

 private:
  Logger loggy_;
};

}  // namespace proxy_core
