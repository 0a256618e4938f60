/*
 * Runs a single start-up step. _init logs and times a body under an optional limit and passes its
 * error on, _safeInit wraps that and turns an error into false, and syncStep makes a plain
 * function into an awaitable body. They share no state, and the clock handed in serves both the
 * limit and the timing.
 */
#include "app/core/bootstrap/app_bootstrap.h"

#include <QDebug>
#include <utility>

#include "runtime/error_text.h"
#include "runtime/timeout.h"

namespace app {

namespace {
qint64 elapsedMs(rt::Clock& clock, std::chrono::steady_clock::time_point since) {
  return std::chrono::duration_cast<rt::Millis>(clock.now() - since).count();
}

rt::Task<void> runSync(std::function<void()> fn) {
  fn();
  co_return;
}
}  // namespace

StepBody AppBootstrap::syncStep(std::function<void()> fn) {
  // runSync takes the function by value, so the coroutine frame owns a copy and does not depend on
  // this closure.
  return [fn = std::move(fn)] { return runSync(fn); };
}

rt::Task<void> AppBootstrap::_init(QString name, StepBody body, std::optional<rt::Millis> limit, rt::Clock& clock) {
  const auto started = clock.now();
  qDebug().noquote() << QStringLiteral("initializing [") + name + QLatin1Char(']');
  std::exception_ptr error;
  try {
    if (limit) {
      // body() is called inside the try, so an error thrown while the task is being made is
      // reported like one from awaiting it.
      co_await rt::withTimeout(body(), *limit, clock);
    } else {
      co_await body();
    }
  } catch (...) {
    error = std::current_exception();
  }
  if (error) {
    const QString text = rt::describeError(error);
    qDebug().noquote() << QLatin1Char('[') + name + QStringLiteral("] error: ") + text;
    // No stack trace crosses a C++ exception; the error report names the step.
    qCritical().noquote() << QStringLiteral("start-up step [") + name + QStringLiteral("] failed: ") + text;
    std::rethrow_exception(error);
  }
  qDebug().noquote() << QLatin1Char('[') + name + QStringLiteral("] initialized in ") +
                            QString::number(elapsedMs(clock, started)) + QStringLiteral("ms");
}

rt::Task<bool> AppBootstrap::_safeInit(QString name, StepBody body, rt::Clock& clock) {
  try {
    // A body that needs 1200 ms overruns the limit; the timeout is logged by _init as an error and
    // comes back as false.
    auto task = _init(std::move(name), std::move(body), rt::Millis(1000), clock);
    co_await std::move(task);
    co_return true;
  } catch (...) {
    co_return false;
  }
}

}  // namespace app
