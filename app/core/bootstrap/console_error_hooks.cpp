#include "app/core/bootstrap/console_error_hooks.h"

#include <QtGlobal>
#include <cstdio>

#include "runtime/error_text.h"
#include "runtime/task.h"

namespace app {

namespace {
QtMessageHandler g_previous = nullptr;
thread_local bool t_passing = false;

void printReport(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  const bool isError = type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg;
  // Plain debug lines keep whatever handling they had (once round: handlers
  // that hand lines back to this one end here).
  if (!isError && g_previous && !t_passing) {
    t_passing = true;
    g_previous(type, context, message);
    t_passing = false;
    return;
  }
  QString line = isError ? QStringLiteral("Qt error report: ") + message : message;
  if (isError && context.file)
    line += QStringLiteral("\n  at %1:%2").arg(QString::fromUtf8(context.file)).arg(context.line);
  std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
  std::fflush(stderr);
}
}  // namespace

void installConsoleErrorHooks() {
  const QtMessageHandler previous = qInstallMessageHandler(printReport);
  // The handler from before the first start-up, not one installed since.
  if (previous != printReport && !g_previous) g_previous = previous;
  rt::setUncaughtErrorHook([](const std::exception_ptr& error, const QString& stackTrace) {
    QString line = QStringLiteral("uncaught error: ") + rt::describeError(error);
    if (!stackTrace.isEmpty()) line += QLatin1Char('\n') + stackTrace;
    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    std::fflush(stderr);
    return true;
  });
}

}  // namespace app
