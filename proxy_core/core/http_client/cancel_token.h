#pragma once

#include <QString>
#include <functional>
#include <map>
#include <memory>

#include "runtime/subscription.h"

namespace proxy_core {

// Cancels a running download (and its retry waits). Shared between the
// caller that may cancel and the client that listens.
class CancelToken : public std::enable_shared_from_this<CancelToken> {
 public:
  static std::shared_ptr<CancelToken> create() { return std::shared_ptr<CancelToken>(new CancelToken()); }

  void cancel(const QString& reason = QStringLiteral("cancelled"));
  bool isCancelled() const { return cancelled_; }
  const QString& reason() const { return reason_; }
  // `fn` runs once on cancel (at once when already cancelled) until the handle is dropped.
  [[nodiscard]] rt::Subscription onCancel(std::function<void()> fn);

 private:
  CancelToken() = default;
  bool cancelled_ = false;
  QString reason_;
  std::map<std::uint64_t, std::function<void()>> callbacks_;
  std::uint64_t next_ = 1;
};

}  // namespace proxy_core
