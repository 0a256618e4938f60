/*
 * Routes an exception that escapes an unawaited task to one process-wide hook, and logs it as a
 * warning when no hook is set or the hook answers false.
 */
#include "runtime/task.h"

#include <QDebug>

#include "runtime/error_text.h"

namespace rt {

namespace {
UncaughtErrorHook g_hook;
}

void setUncaughtErrorHook(UncaughtErrorHook hook) { g_hook = std::move(hook); }

void reportUncaughtError(const std::exception_ptr& error, const QString& stackTrace) {
  if (g_hook && g_hook(error, stackTrace)) return;
  qWarning().noquote() << "uncaught error:" << describeError(error);
}

namespace detail {
Task<void> detachImpl(Task<void> task) {
  try {
    co_await std::move(task);
  } catch (...) {
    reportUncaughtError(std::current_exception());
  }
}
}  // namespace detail

}  // namespace rt
