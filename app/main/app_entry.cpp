#include <QCoreApplication>
#include <QDebug>
#include <QQmlEngine>
#include <QQuickView>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "app/core/bootstrap/app_main.h"
#include "app/core/network/sign_in_notice.h"
#include "app/core/single_instance/single_instance.h"
#include "app/core/theme/app_theme.h"
#include "app/core/view/snack_bar_host.h"
#include "app/core/view/view_scope.h"
#include "app/core/window/window_notifier.h"
#include "embedding/app_entry_point.h"
#include "embedding/view_controller.h"
#include "runtime/task.h"

namespace {
// For the start-up benchmark: "first frame" on stdout the moment the first
// frame after the root view loaded is swapped (on the render thread, so a busy GUI thread
// does not delay the report).
void reportFirstFrameWhenAsked(QQuickWindow* view) {
  if (!view || !qEnvironmentVariableIsSet("QINGSUN_BENCH_FIRST_FRAME")) return;
  static std::atomic_bool reported{false};
  QObject::connect(
      view, &QQuickWindow::frameSwapped, view,
      [] {
        if (reported.exchange(true)) return;
        std::fputs("first frame\n", stdout);
        std::fflush(stdout);
      },
      Qt::DirectConnection);
}
}  // namespace

namespace {

// The root view inside the host's view controller.
class ControllerRootView final : public app::RootViewHost {
 public:
  explicit ControllerRootView(embedding::ViewController* controller) : controller_(controller) {}

  std::expected<void, QString> show(rt::ProviderContainer& container) override {
    // The style is fixed before any control is created.
    app::AppTheme::applyStyle();
    scope_ = std::make_unique<app::ViewScope>(container);
    auto loaded = controller_->setRootUrl(QUrl(QStringLiteral("qrc:/qt/qml/Kestrel/KestrelApp.qml")));
    if (loaded) {
      // The first frame that counts is the first one with the root view in it.
      reportFirstFrameWhenAsked(controller_->quickView());
      app::sign_in_notice::setSink([](const QString& text) {
        if (app::ViewScope::exists()) app::ViewScope::current().snackBars().show(text);
      });
    }
    return loaded;
  }

  QQuickWindow* quickWindow() const override { return controller_->quickView(); }

  void release() override {
    app::sign_in_notice::setSink({});
    // Everything QML made lets go of the container before the container goes.
    controller_->quickView()->setSource(QUrl());
    controller_->engine()->clearComponentCache();
    controller_->engine()->collectGarbage();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    scope_.reset();
  }

 private:
  embedding::ViewController* controller_;
  std::unique_ptr<app::ViewScope> scope_;
};

}  // namespace

// Called once by the view controller after the host registered the plug-ins.
extern "C" Q_DECL_EXPORT int kr_app_main(embedding::ViewController* controller) {
  if (!controller) return 1;

  // One app per user and data directory: a second launch shows the running
  // window and ends.
  const QString dataDir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  auto* instance = new app::SingleInstance(app::SingleInstance::socketPathFor(dataDir));
  if (!instance->claim()) {
    qDebug().noquote() << QStringLiteral("already running: asked it to show its window");
    delete instance;
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    return 0;
  }

  app::AppMainOptions options;
  options.rootView = std::make_unique<ControllerRootView>(controller);
  options.messenger = controller->binaryMessenger();
  auto* main = new app::AppMain(std::move(options));
  instance->setOnRaise([main] { main->raiseWindow(); });

  QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, [main, instance] {
    const bool engineStuck = app::WindowNotifier::engineStopUnfinished();
    delete main;
    delete instance;
    if (engineStuck) {
      // The application object would wait for the engine's worker forever.
      std::fflush(nullptr);
      std::_Exit(0);
    }
  });
  rt::fireAndForget(main->run());
  return 0;
}
