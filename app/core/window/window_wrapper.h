#pragma once

#include <QObject>
#include <memory>

#include "app/core/window/window_manager.h"
#include "runtime/provider/provider.h"
#include "runtime/subscription.h"

class QQuickWindow;

namespace app {

// Lives as long as the root view: once its first frame is drawn the window's
// close button only hides the window (through the window controller).
class WindowWrapper final : public WindowListener {
 public:
  // `view` draws the root view; without one closing is prevented at once.
  WindowWrapper(rt::ProviderContainer& container, QQuickWindow* view);
  ~WindowWrapper() override;
  WindowWrapper(const WindowWrapper&) = delete;
  WindowWrapper& operator=(const WindowWrapper&) = delete;

  void onWindowClose() override;
  void onWindowFocus() override {}

 private:
  rt::ProviderContainer& container_;
  std::shared_ptr<WindowManager> manager_;
  rt::Subscription watchWindow_;
  // Context of the first-frame connection; deleting it drops what is queued.
  std::unique_ptr<QObject> context_ = std::make_unique<QObject>();
};

}  // namespace app
