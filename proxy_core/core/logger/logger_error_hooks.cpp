/*
 * Feeds Qt warnings and uncaught task errors into the app logger at error level.
 * installErrorHooks() registers both entry points: the Qt one turns a message into a report for
 * logUiError(), the task one calls logPlatformError(). Qt messages not taken here go on to the
 * handler that was installed before.
 */
#include <QMessageLogContext>
#include <QtGlobal>

#include "proxy_core/core/logger/log_root.h"
#include "proxy_core/core/logger/logger.h"
#include "runtime/error_text.h"
#include "runtime/task.h"

namespace proxy_core {

namespace {
QtMessageHandler g_previousHandler = nullptr;
// Kept per thread: a Qt message raised while this thread is logging takes the pass-through path,
// while other threads still log theirs.
thread_local bool t_inHandler = false;

std::optional<QString> contextTrace(const QMessageLogContext& context) {
  if (!context.file) return std::nullopt;
  QString where = QString::fromUtf8(context.file) + QLatin1Char(':') + QString::number(context.line);
  if (context.function) where += QStringLiteral(" (") + QString::fromUtf8(context.function) + QLatin1Char(')');
  return where;
}

void qtMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  const bool isError = type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg;
  // Plain debug output, output while logging (which would recurse) and
  // output before any printer exists keep Qt's own handling.
  if (!isError || t_inHandler || !LogRoot::printer()) {
    if (g_previousHandler) g_previousHandler(type, context, message);
    return;
  }
  t_inHandler = true;
  QString text = message;
  // A message "timed out" in category "net" is logged as "net: timed out"; the default category
  // adds no prefix.
  if (context.category && qstrcmp(context.category, "default") != 0)
    text = QString::fromUtf8(context.category) + QStringLiteral(": ") + message;
  Logger::logUiError(ToolkitErrorReport{text, contextTrace(context), false});
  t_inHandler = false;
}
}  // namespace

void Logger::logUiError(const ToolkitErrorReport& report) {
  if (report.silent) return;
  app().error(QStringLiteral("Qt error report: ") + report.exceptionText, report.exceptionText, report.stackTrace);
}

bool Logger::logPlatformError(const std::exception_ptr& error, const QString& stackTrace) {
  app().error(QStringLiteral("event loop uncaught error: ") + rt::describeError(error), error,
              stackTrace.isEmpty() ? std::nullopt : std::optional<QString>(stackTrace));
  return true;
}

void Logger::installErrorHooks() {
  QtMessageHandler previous = qInstallMessageHandler(qtMessageHandler);
  // On a repeated call Qt returns this very handler. Storing it would make the pass-through branch
  // call itself without end.
  if (previous != qtMessageHandler) g_previousHandler = previous;
  rt::setUncaughtErrorHook([](const std::exception_ptr& error, const QString& stackTrace) {
    return Logger::logPlatformError(error, stackTrace);
  });
}

}  // namespace proxy_core
