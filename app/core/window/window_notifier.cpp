/*
 * Drives the main window through its manager and takes the app down in a fixed order. build()
 * prepares the window and shows it once it is ready, while open() and close() move it out of and
 * into the tray. quit() aborts the connection and waits for the engine's report, or stops the
 * engine directly if the abort failed, and only then removes the tray icon and destroys the
 * window. Each wait has a limit, so a stuck engine cannot hold up the exit for good.
 */
#include "app/core/window/window_notifier.h"

#include <QCoreApplication>
#include <QTimer>
#include <coroutine>

#include "app/core/system_tray/system_tray_notifier.h"
#include "proxy_core/core/logger/logger.h"
#include "proxy_core/core/preferences/preferences.h"
#include "proxy_core/features/connection/notifier/connection_notifier.h"
#include "proxy_core/singbox/service/singbox_service_provider.h"
#include "runtime/error_text.h"
#include "runtime/timeout.h"

namespace app {

namespace {
const proxy_core::Logger& log() {
  static const proxy_core::Logger l(QStringLiteral("WindowNotifier"));
  return l;
}
// Belongs to the process, not to a notifier, so it can still be read after the notifier is gone.
// It is set when an engine stop times out and never cleared.
bool g_engineStopUnfinished = false;

// One waiter, resumed once by whichever comes first.
struct Wake {
  bool fired = false;
  std::coroutine_handle<> waiter;
  void fire() {
    if (fired) return;
    // Set before the waiter runs, so a second source that fires during the resume returns at once.
    fired = true;
    if (auto h = std::exchange(waiter, {})) h.resume();
  }
  struct Awaiter {
    Wake* w;
    // A fire that came before the wait found no handle to resume; the wait then passes straight
    // through.
    bool await_ready() const noexcept { return w->fired; }
    void await_suspend(std::coroutine_handle<> h) { w->waiter = h; }
    void await_resume() const noexcept {}
  };
  Awaiter wait() { return Awaiter{this}; }
};

// A state without data counts as not disconnected, so the wait goes on.
bool reportsDisconnected(const rt::AsyncValue<proxy_core::ConnectionStatus>& s) {
  return s.hasData() && s.valueOrNull()->isDisconnected();
}

// The engine's stop returns before the engine has stopped; its report
// follows once the desktop proxy is restored and its worker is idle.
rt::Task<bool> disconnectedReported(rt::ProviderContainer* c, rt::Millis limit) {
  // Checked before listening: an engine that is already down may have no further change to report,
  // and the wait would use up its whole limit.
  if (reportsDisconnected(c->read(proxy_core::connectionNotifierProvider))) co_return true;
  auto wake = std::make_shared<Wake>();
  rt::Subscription sub = c->listen(proxy_core::connectionNotifierProvider, [wake](const auto*, const auto& next) {
    if (!reportsDisconnected(next)) return;
    // Resumed from the event loop, not from inside the change notification.
    QTimer::singleShot(0, QCoreApplication::instance(), [wake] { wake->fire(); });
  });
  rt::Subscription timer = c->clock().startTimer(limit, [wake] { wake->fire(); });
  co_await wake->wait();
  // The state is read again instead of noting who woke the wait, so a report that lands just as
  // the limit ends still counts.
  co_return reportsDisconnected(c->read(proxy_core::connectionNotifierProvider));
}
}  // namespace

bool WindowNotifier::engineStopUnfinished() { return g_engineStopUnfinished; }

bool WindowNotifier::startsHidden() { return ref().read(proxy_core::Preferences::silentStart) && trayIconShown(ref()); }

rt::Task<bool> WindowNotifier::build() {
  manager_ = ref().read(windowManagerProvider);
  manager_->ensureInitialized();
  std::weak_ptr<WindowNotifier> weak = self<WindowNotifier>();
  manager_->waitUntilReadyToShow(kSize, [weak] {
    auto self = weak.lock();
    // Silent start is judged when the window is ready, not when build() runs, so it goes by the
    // tray icon of that moment.
    if (!self || !self->mounted() || self->startsHidden()) return;
    self->manager_->show();
    self->manager_->focus();
  });
  manager_->setTitle(QStringLiteral("青隼"));
  manager_->setSize(kSize);
  manager_->setMinimumSize(kSize);
  manager_->setResizable(false);
  manager_->setMaximizable(false);
  co_return true;
}

rt::Task<void> WindowNotifier::open(bool focus) {
  manager_->show();
  if (focus) manager_->focus();
  // Undoes what close() set, so a window brought back from the tray is in the task switcher again.
  manager_->setSkipTaskbar(false);
  co_return;
}

rt::Task<void> WindowNotifier::close() {
  if (!trayIconShown(ref())) {
    log().debug(QStringLiteral("no tray icon, minimising instead of hiding"));
    manager_->minimize();
    co_return;
  }
  manager_->hide();
  manager_->setSkipTaskbar(true);
}

rt::Task<void> WindowNotifier::quit() {
  // Keeps the object alive across the waits below; mounted() then tells whether it is still in use
  // and ref() may be called.
  auto self = this->self<WindowNotifier>();
  auto& clock = ref().clock();
  const auto started = clock.now();
  bool aborted = false;
  try {
    auto connection = ref().notifier(proxy_core::connectionNotifierProvider);
    co_await rt::withTimeout(connection->abortConnection(), kAbortLimit, clock);
    aborted = true;
  } catch (...) {
    log().warning(QStringLiteral("error aborting connection on quit"), rt::describeError(std::current_exception()));
  }
  if (!self->mounted()) co_return;
  // Ending before the engine's stop report, within the same limit, would cut
  // off its restoring of the desktop proxy and its last status post.
  if (aborted) {
    // The abort and the report share one limit: an abort that took 500 ms leaves 1500 ms for the
    // report.
    const auto left = kAbortLimit - std::chrono::duration_cast<rt::Millis>(clock.now() - started);
    if (left > rt::Millis(0)) {
      auto reported = disconnectedReported(&ref().container(), left);
      // The result is not used, since at the limit the quit goes on all the same.
      co_await reported;
    }
  }
  if (!self->mounted()) co_return;
  // An abort that did not finish may leave the engine running and the system
  // proxy pointing at it: stop the engine once more, bounded, before leaving.
  if (!aborted) co_await stopEngineBounded();
  if (!self->mounted()) co_return;
  // Asked for only if it exists, so that leaving does not build a tray notifier just to remove it.
  if (ref().container().exists(systemTrayNotifierProvider)) ref().notifier(systemTrayNotifierProvider)->destroy();
  manager_->destroy();
}

// After an abort that used up its 2000 ms this can add 5000 ms, so a quit takes about seven
// seconds at worst. Exceptions from the stop end here, so quit() still goes on to destroy the
// window.
rt::Task<void> WindowNotifier::stopEngineBounded() {
  auto service = ref().read(proxy_core::singboxServiceProvider);
  try {
    const auto stop = service->stop();
    const auto stopped = co_await rt::withTimeout(stop(), kEngineStopLimit, ref().clock());
    // An engine that answers with an error did answer in time, so only the timeout below sets the
    // flag.
    if (!stopped) log().debug(QStringLiteral("engine stop on quit: ") + stopped.error());
  } catch (const rt::TimeoutError&) {
    g_engineStopUnfinished = true;
    log().warning(QStringLiteral("engine did not stop on quit"), QStringLiteral("timed out after 5000ms"));
  } catch (...) {
    log().warning(QStringLiteral("error stopping the engine on quit"), rt::describeError(std::current_exception()));
  }
}

// Starts the flow and returns without waiting for it; an action other than these two does nothing
// here.
void runTrayAction(rt::ProviderContainer& container, TrayAction action) {
  auto window = container.notifier(windowNotifierProvider);
  if (action == TrayAction::openConsole) rt::fireAndForget(window->open(true));
  if (action == TrayAction::quit) rt::fireAndForget(window->quit());
}

}  // namespace app
