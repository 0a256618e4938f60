/*
 * Puts the desktop's proxy setting back after an interrupted run, taking the journal file as the
 * sign that this is needed. The engine is set up on a worker, and the file is looked for again
 * afterwards. A failure, whether a returned text or an exception, ends as a log warning.
 */
#include "proxy_core/singbox/service/system_proxy_recovery.h"

#include <QDir>
#include <QFileInfo>

#include "proxy_core/core/logger/logger.h"
#include "proxy_core/gen/singbox_library_loader.h"
#include "runtime/error_text.h"
#include "runtime/receive_port.h"

namespace proxy_core {

namespace {

// Built on first use, not at program start.
const Logger& log() {
  static const Logger l(QStringLiteral("SystemProxyRecovery"));
  return l;
}

// No status port yet: the engine posts nothing while it restores, and the
// connect sets it up again with the real one.
QString setUpIdle(const QString& baseDir, const QString& workingDir, const QString& tempDir) {
  auto lib = SingboxLibraryLoader::library();
  lib->setupOnce(rt::ReceivePort::postApi());
  return lib->setup(baseDir, workingDir, tempDir, 0, false);
}

}  // namespace

QString systemProxyJournalPath(const QString& workingDir) {
  return QDir(workingDir).filePath(QStringLiteral("system-proxy.journal"));
}

// The strings are taken by value because a coroutine's frame keeps its own copies, while
// references could dangle after a suspension.
rt::Task<void> recoverSystemProxy(QString baseDir, QString workingDir, QString tempDir) {
  const QString journal = systemProxyJournalPath(workingDir);
  if (!QFileInfo::exists(journal)) co_return;
  log().info(QStringLiteral("an earlier run left the desktop's proxy setting changed: restoring it"));
  try {
    auto work = [baseDir, workingDir, tempDir] { return setUpIdle(baseDir, workingDir, tempDir); };
    auto restoring = rt::runOnWorker(std::move(work));
    const QString error = co_await restoring;
    if (!error.isEmpty()) log().warning(QStringLiteral("restoring the desktop's proxy setting failed"), error);
  } catch (...) {
    log().warning(QStringLiteral("restoring the desktop's proxy setting failed"),
                  rt::describeError(std::current_exception()));
  }
  // Reached after success and failure alike, since the file itself shows whether the journal is
  // still there.
  if (QFileInfo::exists(journal)) log().warning(QStringLiteral("the engine kept its journal for a later try"));
}

}  // namespace proxy_core
