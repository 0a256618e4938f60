#pragma once

#include "proxy_core/core/logger/logger.h"

namespace proxy_core {

// Role of the state holders (connection, profiles): they log under their own
// class name, to the same printers as InfraLogger.
class AppLogger {
 protected:
  explicit AppLogger(const QString& className) : loggy_(className) {}
  const Logger& loggy() const { return loggy_; }

 private:
  Logger loggy_;
};

}  // namespace proxy_core
