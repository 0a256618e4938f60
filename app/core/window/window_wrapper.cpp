/*
 * Turns close prevention on after the first drawn frame and passes each prevented close to the
 * window notifier, which it holds for its own lifetime.
 */
#include "app/core/window/window_wrapper.h"

#include <QQuickWindow>

#include "app/core/window/window_notifier.h"

namespace app {

WindowWrapper::WindowWrapper(rt::ProviderContainer& container, QQuickWindow* view)
    : container_(container), manager_(container.read(windowManagerProvider)) {
  manager_->addListener(this);
  watchWindow_ = container_.hold(windowNotifierProvider);
  if (!view) {
    manager_->setPreventClose(true);
    return;
  }
  // frameSwapped comes from the render thread; the context makes it queued.
  QObject::connect(view, &QQuickWindow::frameSwapped, context_.get(), [this, view] {
    // One frame is enough; dropping the connection keeps later frames from repeating the call.
    QObject::disconnect(view, &QQuickWindow::frameSwapped, context_.get(), nullptr);
    manager_->setPreventClose(true);
  });
}

// The manager was given a plain pointer, so it must be taken back before this object goes.
WindowWrapper::~WindowWrapper() { manager_->removeListener(this); }

void WindowWrapper::onWindowClose() { rt::fireAndForget(container_.notifier(windowNotifierProvider)->close()); }

}  // namespace app
