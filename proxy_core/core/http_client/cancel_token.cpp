/*
 * Runs the registered callbacks when a token is cancelled, on the caller's stack.
 */
#include "proxy_core/core/http_client/cancel_token.h"

namespace proxy_core {

void CancelToken::cancel(const QString& reason) {
  if (cancelled_) return;
  cancelled_ = true;
  reason_ = reason;
  // A callback may release the last outside reference to this token.
  auto keep = shared_from_this();
  // Emptying the map first lets callbacks drop handles without disturbing the loop.
  auto callbacks = std::exchange(callbacks_, {});
  for (auto& [id, fn] : callbacks) fn();
}

rt::Subscription CancelToken::onCancel(std::function<void()> fn) {
  if (cancelled_) {
    fn();
    return {};
  }
  const auto id = next_++;
  callbacks_.emplace(id, std::move(fn));
  std::weak_ptr<CancelToken> weak = weak_from_this();
  return rt::Subscription([weak, id] {
    if (auto t = weak.lock()) t->callbacks_.erase(id);
  });
}

}  // namespace proxy_core
