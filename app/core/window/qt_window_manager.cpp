/*
 * Drives a top-level widget through the WindowManager interface. The widget is held by a QPointer,
 * so the window calls do nothing once it is deleted, while ensureInitialized() throws. An event
 * filter on the widget feeds the listeners: activation is reported as focus, and a close is held
 * back and reported while preventClose_ is set and destroy() has not been called.
 */
#include "app/core/window/qt_window_manager.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QTimer>

#include "app/core/window/task_switcher.h"
#include "embedding/view_controller.h"

namespace app {

std::shared_ptr<WindowManager> systemWindowManager() {
  auto* controller = embedding::ViewController::instance();
  if (!controller) throw rt::Error(QStringLiteral("no main window"));
  return std::make_shared<QtWindowManager>(controller->window());
}

QtWindowManager::QtWindowManager(QWidget* window) : window_(window) {
  if (window_) window_->installEventFilter(this);
}

void QtWindowManager::ensureInitialized() {
  if (!window_) throw rt::Error(QStringLiteral("the main window is gone"));
}

void QtWindowManager::waitUntilReadyToShow(QSize size, std::function<void()> ready) {
  // Deferred to a later turn of the event loop. With this as the context object, the call is
  // dropped if the manager is destroyed first; if only the window is gone, ready is not called.
  QTimer::singleShot(0, this, [this, size, ready = std::move(ready)] {
    if (!window_) return;
    // Clears just these three bits, so that the size applies to a normal window and other state
    // such as WindowActive is kept.
    const auto states = window_->windowState() & ~(Qt::WindowFullScreen | Qt::WindowMaximized | Qt::WindowMinimized);
    if (states != window_->windowState()) window_->setWindowState(states);
    window_->resize(size);
    centreUnderPointer();
    ready();
  });
}

void QtWindowManager::centreUnderPointer() {
  QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  // The available area leaves out task bars and docks. An 800x600 window in a 1920x1040 area at
  // 0,0 lands at x = 960 - 400 = 560 and y = 520 - 300 = 220.
  window_->setGeometry(
      QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, window_->size(), screen->availableGeometry()));
}

void QtWindowManager::setTitle(const QString& title) {
  if (window_) window_->setWindowTitle(title);
}

void QtWindowManager::setSize(QSize size) {
  if (window_) window_->resize(size);
}

void QtWindowManager::setMinimumSize(QSize size) {
  if (window_) window_->setMinimumSize(size);
}

void QtWindowManager::setResizable(bool on) {
  if (!window_) return;
  if (on) {
    window_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  } else {
    // A window manager offers no resizing when minimum and maximum agree.
    const QSize size = window_->size().expandedTo(window_->minimumSize());
    // The larger value wins on each side: 400x700 with a minimum of 500x600 is fixed at 500x700.
    window_->setFixedSize(size);
  }
}

void QtWindowManager::setMaximizable(bool on) { setFlagKeepingVisibility(Qt::WindowMaximizeButtonHint, on); }

void QtWindowManager::setFlagKeepingVisibility(Qt::WindowType flag, bool on) {
  if (!window_ || window_->windowFlags().testFlag(flag) == on) return;
  // Changing flags hides a shown window.
  const bool shown = window_->isVisible();
  window_->setWindowFlag(flag, on);
  if (shown) window_->show();
}

void QtWindowManager::show() {
  if (!window_) return;
  if (window_->isMinimized()) window_->showNormal();
  window_->show();
  window_->raise();
}

void QtWindowManager::hide() {
  if (window_) window_->hide();
}

void QtWindowManager::minimize() {
  if (window_) window_->showMinimized();
}

void QtWindowManager::focus() {
  if (!window_) return;
  window_->raise();
  window_->activateWindow();
}

void QtWindowManager::setSkipTaskbar(bool on) {
  skipTaskbar_ = on;
  if (window_) setSkipTaskbarState(window_, on);
}

void QtWindowManager::setPreventClose(bool on) { preventClose_ = on; }

void QtWindowManager::destroy() {
  // Must be set before quit(): Qt 6 may ask open windows to close first, and the event filter
  // would otherwise refuse that close under preventClose_ and stop the quit.
  destroying_ = true;
  if (window_) window_->hide();
  QCoreApplication::quit();
}

// Qt counts a minimized window as visible, hence the extra test.
bool QtWindowManager::isVisible() const { return window_ && window_->isVisible() && !window_->isMinimized(); }

void QtWindowManager::addListener(WindowListener* listener) { listeners_.add(listener); }

void QtWindowManager::removeListener(WindowListener* listener) { listeners_.remove(listener); }

bool QtWindowManager::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window_) {
    if (event->type() == QEvent::Close && preventClose_ && !destroying_) {
      // Ignoring the event keeps the window open, and returning true keeps the widget from
      // handling it. What happens next is up to the listeners.
      event->ignore();
      listeners_.notify([](WindowListener* l) { l->onWindowClose(); });
      return true;
    }
    if (event->type() == QEvent::WindowActivate) listeners_.notify([](WindowListener* l) { l->onWindowFocus(); });
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace app
