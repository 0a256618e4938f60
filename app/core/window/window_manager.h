#pragma once

#include <QSize>
#include <QString>
#include <functional>
#include <memory>

#include "runtime/provider/provider.h"

namespace app {

// What the window reports to whoever listens.
class WindowListener {
 public:
  virtual ~WindowListener() = default;
  // The user asked to close the window while closing is prevented.
  virtual void onWindowClose() {}
  virtual void onWindowFocus() {}
};

// The desktop window manager over the app's one main window.
class WindowManager {
 public:
  virtual ~WindowManager() = default;

  virtual void ensureInitialized() = 0;
  // Once the window can be shown: leaves full screen, un-maximises and
  // restores it, gives it `size`, centres it on the display under the mouse
  // pointer, then runs `ready`. Does not wait.
  virtual void waitUntilReadyToShow(QSize size, std::function<void()> ready) = 0;

  virtual void setTitle(const QString& title) = 0;
  virtual void setSize(QSize size) = 0;
  virtual void setMinimumSize(QSize size) = 0;
  virtual void setResizable(bool on) = 0;
  virtual void setMaximizable(bool on) = 0;
  virtual void show() = 0;
  virtual void hide() = 0;
  virtual void minimize() = 0;
  virtual void focus() = 0;
  // On: the app leaves the task switcher.
  virtual void setSkipTaskbar(bool on) = 0;
  virtual void setPreventClose(bool on) = 0;
  // Closes the window for good, which ends the process.
  virtual void destroy() = 0;

  virtual bool isVisible() const = 0;

  virtual void addListener(WindowListener* listener) = 0;
  virtual void removeListener(WindowListener* listener) = 0;
};

// The main window of the host that runs this app; tests override it.
std::shared_ptr<WindowManager> systemWindowManager();
inline const rt::Provider<std::shared_ptr<WindowManager>> windowManagerProvider("windowManagerProvider", [](rt::Ref&) {
  return systemWindowManager();
});

}  // namespace app
