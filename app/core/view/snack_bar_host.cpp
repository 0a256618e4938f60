/*
 * Shows queued notices one after another. show() appends to the queue and calls showNext() only
 * when nothing is on screen. The timer of a notice ends in dismiss(), so running out of time and
 * being swiped away take the same path to the next notice.
 */
#include "app/core/view/snack_bar_host.h"

#include <QQmlEngine>

#include "app/core/view/view_scope.h"
#include "runtime/provider/provider_container.h"

namespace app {

SnackBarHost::SnackBarHost(rt::ProviderContainer& container) : clock_(container.clock()) {}
SnackBarHost::~SnackBarHost() = default;

SnackBarHost* SnackBarHost::create(QQmlEngine*, QJSEngine*) {
  auto* host = &ViewScope::current().snackBars();
  QJSEngine::setObjectOwnership(host, QJSEngine::CppOwnership);
  return host;
}

void SnackBarHost::show(const QString& text, rt::Millis duration, const QColor& color, bool check) {
  queue_.push_back({text, duration, color, check});
  if (!showing_) showNext();
}

void SnackBarHost::dismiss() {
  if (!showing_) return;
  // Cancelled first, so the old notice's timer cannot cut the next one short.
  timer_.cancel();
  showing_ = false;
  emit currentChanged();
  showNext();
}

void SnackBarHost::showNext() {
  if (queue_.empty()) return;
  Notice next = std::move(queue_.front());
  queue_.pop_front();
  current_ = next.text;
  color_ = next.color;
  check_ = next.check;
  showing_ = true;
  ++serial_;
  emit currentChanged();
  timer_ = clock_.startTimer(next.duration, [this] { dismiss(); });
}

}  // namespace app
