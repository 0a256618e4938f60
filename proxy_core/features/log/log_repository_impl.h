/*
 * Implements the log repository for a fixed pair of paths, with ExceptionHandler as the base that
 * lets init report exceptions as a LogFailure.
 */
#pragma once

#include "proxy_core/features/log/log_path_resolver.h"
#include "proxy_core/features/log/log_repository.h"
#include "proxy_core/utils/exception_handler.h"

namespace proxy_core {

class LogRepositoryImpl : public LogRepository, public ExceptionHandler {
 public:
  explicit LogRepositoryImpl(LogPathResolver paths) : paths_(std::move(paths)) {}

  rt::Deferred<void, LogFailure> init() override;

 private:
  LogPathResolver paths_;
};

}  // namespace proxy_core
