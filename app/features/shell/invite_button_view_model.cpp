/*
 * Drives the pulses from timers that are started on the first show and then left running, so
 * hiding the button cancels nothing and merely keeps pulse() and the second ring from emitting.
 */
#include "app/features/shell/invite_button_view_model.h"

#include "app/core/router/app_router.h"
#include "app/core/view/view_scope.h"
#include "runtime/provider/provider_container.h"

namespace app {

InviteButtonViewModel::InviteButtonViewModel(QObject* parent)
    : QObject(parent), clock_(ViewScope::current().container().clock()) {}

InviteButtonViewModel::~InviteButtonViewModel() = default;

void InviteButtonViewModel::setShown(bool shown) {
  if (shown == shown_) return;
  shown_ = shown;
  emit shownChanged();
  // scheduled_ is never reset: showing the button again keeps the old rhythm instead of starting
  // it over.
  if (shown_ && !scheduled_) {
    scheduled_ = true;
    first_ = clock_.startTimer(kFirstPulse, [this] { pulse(); });
    periodic_ = clock_.startTimer(kPulseEvery, [this] { tick(); });
  }
}

void InviteButtonViewModel::tick() {
  // The timer is started anew for each round, giving pulses at 500, 4000 and 8000 ms.
  periodic_ = clock_.startTimer(kPulseEvery, [this] { tick(); });
  pulse();
}

void InviteButtonViewModel::pulse() {
  if (!shown_) return;
  ++pulses_;
  emit pulsed();
  emit ringStarted(0);
  secondRing_ = clock_.startTimer(kSecondRingAfter, [this] {
    if (shown_) emit ringStarted(1);
  });
}

void InviteButtonViewModel::open() { appRouter().push(QStringLiteral("/invite")); }

}  // namespace app
