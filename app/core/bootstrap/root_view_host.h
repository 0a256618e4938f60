#pragma once

#include <QString>
#include <expected>

class QQuickWindow;

namespace rt {
class ProviderContainer;
}

namespace app {

// Where the root view lives: the host's view controller in the app, a
// stand-in in tests.
class RootViewHost {
 public:
  virtual ~RootViewHost() = default;
  // Hands `container` to the view layer, then loads the root view.
  virtual std::expected<void, QString> show(rt::ProviderContainer& container) = 0;
  // The window that draws the root view; may be null.
  virtual QQuickWindow* quickWindow() const = 0;
  // Drops the root view and the view layer's hold on the container.
  virtual void release() = 0;
};

}  // namespace app
