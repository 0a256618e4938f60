#include <QCoreApplication>
#include <QDebug>
#include <QQmlEngine>
#include <QQuickView>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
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

// The root view inside the host's view controller.
class ControllerRootView final : public app::RootViewHost {
 public:
  explicit ControllerRootView(embedding::ViewController* controller) : controller_(controller) {}

  std::expected<void, QString> show(rt::ProviderContainer& container) override {
    // The style is fixed before any control is created.
    app::AppTheme::applyStyle();
    scope_ = std::make_unique<app::ViewScope>(container);
    auto shown = controller_->setRootUrl(QUrl(QStringLiteral("qrc:/qt/qml/Kestrel/KestrelApp.qml")));
    if (shown) {
      app::sign_in_notice::setSink([](const QString& text) {
        if (app::ViewScope::exists()) app::ViewScope::current().snackBars().show(text);
      });
    }
    return shown;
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

namespace {
// For the start-up benchmark: "first frame" on stdout once the root view's
// first frame is on screen.
void reportFirstFrameWhenAsked(QQuickWindow* view) {
  if (!view || !qEnvironmentVariableIsSet("QINGSUN_BENCH_FIRST_FRAME")) return;
  auto* once = new QObject(view);
  QObject::connect(view, &QQuickWindow::frameSwapped, once, [view, once] {
    QObject::disconnect(view, &QQuickWindow::frameSwapped, once, nullptr);
    if (once->property("reported").toBool()) return;
    once->setProperty("reported", true);
    std::fputs("first frame\n", stdout);
    std::fflush(stdout);
  });
}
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
  reportFirstFrameWhenAsked(controller->quickView());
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
