/*
 * Stands in for the real window: the setters keep their last value, and the calls whose order can
 * matter also leave a short word in `calls`. A test can therefore compare the sequence of calls or
 * read the state they lead to. pressClose() goes the other way and sends a user's action to the
 * registered listeners.
 */
#pragma once

#include <QStringList>

#include "app/core/window/window_manager.h"
#include "runtime/listener_list.h"

namespace testing_support {

// Records what the window controller does to the window; the ready callback
// runs at once. Tests that use it link app_window.
class FakeWindowManager final : public app::WindowManager {
 public:
  QStringList calls;
  bool visible = false;
  bool minimized = false;
  bool focused = false;
  bool skipTaskbar = false;
  bool preventClose = false;
  bool destroyed = false;
  QSize size, minimumSize;
  QString title;

  void ensureInitialized() override { calls << "init"; }
  // The size is stored first, so a callback that sets another one has the last word. `ready` must
  // hold a function: an empty one throws std::bad_function_call.
  void waitUntilReadyToShow(QSize s, std::function<void()> ready) override {
    calls << "ready";
    size = s;
    ready();
  }
  void setTitle(const QString& t) override { title = t; }
  void setSize(QSize s) override { size = s; }
  void setMinimumSize(QSize s) override { minimumSize = s; }
  void setResizable(bool on) override { calls << (on ? "resizable" : "fixed size"); }
  void setMaximizable(bool on) override { calls << (on ? "maximisable" : "not maximisable"); }
  void show() override {
    calls << "show";
    visible = true;
    // Showing also restores a minimized window, but it gives no focus; that takes a call of
    // focus().
    minimized = false;
  }
  void hide() override {
    calls << "hide";
    visible = false;
    focused = false;
  }
  void minimize() override {
    calls << "minimize";
    // `visible` stays true here; isVisible() combines the two flags and answers false.
    minimized = true;
    focused = false;
  }
  void focus() override {
    calls << "focus";
    focused = true;
  }
  void setSkipTaskbar(bool on) override { skipTaskbar = on; }
  void setPreventClose(bool on) override { preventClose = on; }
  void destroy() override {
    calls << "destroy";
    destroyed = true;
    visible = false;
  }
  bool isVisible() const override { return visible && !minimized; }
  void addListener(app::WindowListener* l) override { listeners.add(l); }
  void removeListener(app::WindowListener* l) override { listeners.remove(l); }

  // The user presses the close button.
  void pressClose() {
    // Without prevention the window just disappears: no listener is told, and neither `calls` nor
    // `destroyed` changes. With it the window stays and the listeners decide.
    if (!preventClose) {
      visible = false;
      return;
    }
    listeners.notify([](app::WindowListener* l) { l->onWindowClose(); });
  }

  rt::ListenerList<app::WindowListener> listeners;
};

}  // namespace testing_support
