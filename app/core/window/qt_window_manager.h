/*
 * Declares the WindowManager for a widget that it watches but does not own. Closing depends on two
 * flags that the event filter reads together: preventClose_ holds a close back, and destroying_
 * lets it through again.
 */
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include "app/core/window/window_manager.h"
#include "runtime/listener_list.h"

namespace app {

// The window manager over a top-level widget (the host's main window).
class QtWindowManager final : public QObject, public WindowManager {
 public:
  explicit QtWindowManager(QWidget* window);

  void ensureInitialized() override;
  void waitUntilReadyToShow(QSize size, std::function<void()> ready) override;
  void setTitle(const QString& title) override;
  void setSize(QSize size) override;
  void setMinimumSize(QSize size) override;
  void setResizable(bool on) override;
  void setMaximizable(bool on) override;
  void show() override;
  void hide() override;
  void minimize() override;
  void focus() override;
  void setSkipTaskbar(bool on) override;
  void setPreventClose(bool on) override;
  void destroy() override;
  bool isVisible() const override;
  void addListener(WindowListener* listener) override;
  void removeListener(WindowListener* listener) override;

  // The value last asked for, not one read back from the window.
  bool skipTaskbar() const { return skipTaskbar_; }
  bool preventClose() const { return preventClose_; }

 protected:
  // Returns true only for a close that it holds back; other events go on to the widget.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void centreUnderPointer();
  void setFlagKeepingVisibility(Qt::WindowType flag, bool on);
  // Qt nulls this when the widget is deleted, so it needs a check before use.
  QPointer<QWidget> window_;
  rt::ListenerList<WindowListener> listeners_;
  bool preventClose_ = false;
  bool skipTaskbar_ = false;
  bool destroying_ = false;
};

}  // namespace app
