#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "app/core/bootstrap/app_bootstrap.h"
#include "app/core/bootstrap/root_view_host.h"

namespace embedding {
class BinaryMessenger;
}

namespace app {

class QuitSignals;
class TrayWrapper;
class WindowWrapper;

struct AppMainOptions {
  BootstrapOptions bootstrap;
  std::unique_ptr<RootViewHost> rootView;
  // The messenger of the native bridge and the analytics channel.
  embedding::BinaryMessenger* messenger = nullptr;
  // Tells the user why the app cannot start (default: a message box).
  std::function<void(const QString& message)> showFailure;
  // Ends the process with a status (default: leaves the event loop).
  std::function<void(int status)> exit;
  // Runs once the root view is shown.
  std::function<void(rt::ProviderContainer&)> afterStart;
};

// The app's main: the channel, the start-up, the unauthorised hook, the root
// view with its window and tray wrappers, the analytics; and the shut-down
// in the reverse order.
class AppMain {
 public:
  enum class Stage { idle, starting, running, failed, stopped };

  explicit AppMain(AppMainOptions options);
  ~AppMain();
  AppMain(const AppMain&) = delete;
  AppMain& operator=(const AppMain&) = delete;

  // Never throws: a failed start-up shows its message and ends the process
  // with status 1.
  rt::Task<void> run();
  // Wrappers, root view, then the container; idempotent.
  void shutDown();
  // A second launch asked for the window: open it now, or once started.
  void raiseWindow();

  Stage stage() const { return stage_; }
  rt::ProviderContainer* container() const { return bootstrap_.container(); }

  // "青隼无法启动：启动步骤「name」失败。" and the error below it.
  static QString failureMessage(const QString& step, const QString& error);

 private:
  void fail(const QString& step, const QString& error);
  void quitOnSignal(int signal);

  AppMainOptions options_;
  AppBootstrap bootstrap_;
  Stage stage_ = Stage::idle;
  bool raiseWhenStarted_ = false;
  std::unique_ptr<WindowWrapper> windowWrapper_;
  std::unique_ptr<TrayWrapper> trayWrapper_;
  std::unique_ptr<QuitSignals> quitSignals_;
};

}  // namespace app
