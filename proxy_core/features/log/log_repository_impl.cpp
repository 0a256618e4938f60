#include "proxy_core/features/log/log_repository_impl.h"

#include <QFile>

#include "proxy_core/core/directories/private_directory.h"
#include "runtime/error_text.h"
#include "runtime/private_file.h"

namespace proxy_core {

namespace {
void emptyOrCreate(const QString& path) {
  // Owner-only from the start: the logs name the sites that were visited.
  rt::makePrivateFile(path);
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
    throw rt::Error(QStringLiteral("cannot empty %1: %2").arg(path, file.errorString()));
}

rt::Task<std::expected<void, LogFailure>> emptyLogFiles(LogPathResolver paths) {
  ensurePrivateDirectory(paths.workingDir);
  emptyOrCreate(paths.coreFile());
  // Emptied under the open app-log sink, which appends and so goes on from
  // the first byte: the file keeps only lines logged from here on.
  emptyOrCreate(paths.appFile());
  co_return std::expected<void, LogFailure>();
}
}  // namespace

rt::Deferred<void, LogFailure> LogRepositoryImpl::init() {
  return exceptionHandler([paths = paths_] { return emptyLogFiles(paths); },
                          [](const std::exception_ptr& error, const QString& stackTrace) {
                            return LogFailure::unexpected(
                                rt::describeError(error),
                                stackTrace.isEmpty() ? std::nullopt : std::optional<QString>(stackTrace));
                          });
}

}  // namespace proxy_core
