/*
 * Takes the app from launch to shut-down, with stage_ deciding what a signal, a second launch or a
 * repeated call does. run fetches the channel, awaits the bootstrap, shows the root view and then
 * builds the wrappers; a failed bootstrap or root view goes through fail, which reports it and
 * exits with 1. A window request that comes during the start-up is remembered and served at its
 * end. shutDown, also called by the destructor, takes apart the users of the container before the
 * container itself.
 */
#include "app/core/bootstrap/app_main.h"

#include <QCoreApplication>
#include <QDebug>
#include <QMessageBox>
#include <QTimer>

#include "app/core/bootstrap/umeng_analytics.h"
#include "app/core/device/ad_channel.h"
#include "app/core/device/native_bridge.h"
#include "app/core/network/unauthorized_hook.h"
#include "app/core/system_tray/tray_wrapper.h"
#include "app/core/window/quit_signals.h"
#include "app/core/window/window_notifier.h"
#include "app/core/window/window_wrapper.h"
#include "embedding/binary_messenger.h"
#include "proxy_core/features/connection/notifier/connection_notifier.h"
#include "runtime/error_text.h"
#include "runtime/settings.h"

namespace app {

namespace {

// Serves as the unauthorized hook, where a failed abort must not reach whoever awaits the hook.
rt::Task<void> abortIgnoringErrors(rt::ProviderContainer* c) {
  try {
    co_await c->notifier(proxy_core::connectionNotifierProvider)->abortConnection();
  } catch (...) {
  }
}

void showFailureBox(const QString& message) {
  QMessageBox box(QMessageBox::Critical, QStringLiteral("青隼"), message, QMessageBox::Ok);
  box.exec();
}

}  // namespace

QString AppMain::failureMessage(const QString& step, const QString& error) {
  QString text = QStringLiteral("青隼无法启动：启动步骤「") + step + QStringLiteral("」失败。");
  if (!error.isEmpty()) text += QLatin1Char('\n') + error;
  return text;
}

// options_ is declared before bootstrap_ and so is built first; bootstrap_ copies from it, and
// swapping the two members would make it read an unbuilt object.
AppMain::AppMain(AppMainOptions options) : options_(std::move(options)), bootstrap_(options_.bootstrap) {
  if (!options_.messenger) options_.messenger = embedding::defaultMessenger();
  if (!options_.showFailure) options_.showFailure = showFailureBox;
  if (!options_.exit) options_.exit = [](int status) { QCoreApplication::exit(status); };
}

AppMain::~AppMain() { shutDown(); }

rt::Task<void> AppMain::run() {
  if (stage_ != Stage::idle) co_return;
  stage_ = Stage::starting;
  // Set before the first await, so that a signal during the channel lookup already reaches
  // quitOnSignal.
  quitSignals_ = std::make_unique<QuitSignals>([this](int signal) { quitOnSignal(signal); });
  // Must precede lazyBootstrap, whose network step reads adChannel for the request parameters.
  setAdChannel(co_await NativeBridge::getChannel(options_.messenger));

  rt::ProviderContainer* c = nullptr;
  try {
    c = co_await bootstrap_.lazyBootstrap();
  } catch (...) {
    // failedStep is empty when the error came from outside the listed steps, such as opening the
    // window; the message then names "start-up" instead.
    fail(bootstrap_.failedStep().value_or(QStringLiteral("start-up")), rt::describeError(std::current_exception()));
    co_return;
  }

  // The hook keeps a raw container pointer, so shutDown empties it before disposing of the
  // container.
  onUnauthorized = [c] { return abortIgnoringErrors(c); };

  if (options_.rootView) {
    if (auto shown = options_.rootView->show(*c); !shown) {
      qCritical().noquote() << QStringLiteral("cannot show the root view: ") + shown.error();
      fail(QStringLiteral("root view"), shown.error());
      co_return;
    }
  }
  windowWrapper_ = std::make_unique<WindowWrapper>(*c, options_.rootView ? options_.rootView->quickWindow() : nullptr);
  trayWrapper_ = std::make_unique<TrayWrapper>(*c, [c](TrayAction action) { runTrayAction(*c, action); });
  stage_ = Stage::running;

  const UmengAnalytics analytics(options_.messenger);
  analytics.initCommon(rt::Settings::instance().text(QStringLiteral("analytics_app_key")), QString(),
                       adChannel().value_or(QString()));
  analytics.setPageCollectionModeManual();

  if (raiseWhenStarted_) runTrayAction(*c, TrayAction::openConsole);
  if (options_.afterStart) options_.afterStart(*c);
}

void AppMain::fail(const QString& step, const QString& error) {
  stage_ = Stage::failed;
  const QString message = failureMessage(step, error);
  // Copies of the callbacks go into the timer, so it does not depend on this object still being
  // there when it fires.
  auto show = options_.showFailure;
  auto exit = options_.exit;
  // From the event loop, so that leaving it works even when the start-up
  // ended before the loop ran.
  QTimer::singleShot(0, qApp, [show, exit, message] {
    show(message);
    exit(1);
  });
}

void AppMain::quitOnSignal(int signal) {
  qDebug().noquote() << QStringLiteral("signal %1: quitting").arg(signal);
  if (stage_ == Stage::running) {
    runTrayAction(*container(), TrayAction::quit);
  } else if (stage_ == Stage::starting || stage_ == Stage::failed) {
    // Nothing is connected before the start-up ends.
    options_.exit(0);
  }
}

void AppMain::raiseWindow() {
  if (stage_ == Stage::running) {
    runTrayAction(*container(), TrayAction::openConsole);
  } else if (stage_ == Stage::starting) {
    raiseWhenStarted_ = true;
  }
}

void AppMain::shutDown() {
  if (stage_ == Stage::stopped) return;
  const Stage was = stage_;
  stage_ = Stage::stopped;
  quitSignals_.reset();
  trayWrapper_.reset();
  windowWrapper_.reset();
  if (options_.rootView) options_.rootView->release();
  onUnauthorized = {};
  // Ownership moves to this local, so container() gives null from here on.
  auto container = bootstrap_.releaseContainer();
  if (!container) return;
  // A start-up still in flight resumes into its container: leave it be.
  if (was == Stage::starting) {
    (void)container.release();
    return;
  }
  container->dispose();
}

}  // namespace app
