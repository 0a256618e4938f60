/*
 * Suspends a coroutine until a provider's value meets a condition or a time limit passes. The
 * public waits supply the provider and the condition to waitUntil(), which tests the current
 * value, then runs a listener and a timer side by side. Both end the same shared completion, and
 * whichever does so first resumes the waiter.
 */
#include "app/features/connect/flow/connection_waits.h"

#include <QCoreApplication>
#include <QTimer>

#include "app/features/connect/flow/shared_completion.h"
#include "proxy_core/features/connection/notifier/connection_notifier.h"
#include "proxy_core/features/profile/notifier/active_profile.h"
#include "proxy_core/features/profile/notifier/add_profile.h"

namespace app {

namespace {

// Resumes when `ready` holds after a change of `provider`, or at the limit.
template <class P, class Ready>
rt::Task<bool> waitUntil(rt::ProviderContainer* c, const P& provider, Ready ready, rt::Millis limit) {
  // Without this test, a condition that already holds would have to wait for another change or for
  // the limit.
  if (ready(c->read(provider))) co_return true;
  // Held by shared_ptr because the queued callback can still run after the timer has resumed and
  // ended this coroutine; the done() checks then keep it from finishing twice.
  auto done = std::make_shared<SharedCompletion>();
  auto met = std::make_shared<bool>(false);
  rt::Subscription sub = c->listen(provider, [done, met, ready](const auto*, const auto& next) {
    if (*met || !ready(next)) return;
    *met = true;
    // Resumed from the event loop, not from inside the change notification.
    QTimer::singleShot(0, QCoreApplication::instance(), [done] {
      if (!done->done()) done->finish();
    });
  });
  rt::Subscription timer = c->clock().startTimer(limit, [done] {
    if (!done->done()) done->finish();
  });
  co_await done->wait();
  // A change that met the condition just before the limit counts as met, even if the timer did the
  // resuming.
  co_return *met;
}

}  // namespace

rt::Task<bool> waitForCoreDisconnected(rt::ProviderContainer* c, rt::Millis limit) {
  return waitUntil(
      c, proxy_core::connectionNotifierProvider,
      [](const rt::AsyncValue<proxy_core::ConnectionStatus>& s) {
        return s.hasData() && s.valueOrNull()->isDisconnected();
      },
      limit);
}

rt::Task<bool> waitForProfileAddIdle(rt::ProviderContainer* c, rt::Millis limit) {
  return waitUntil(
      c, proxy_core::addProfileProvider, [](const rt::AsyncValue<std::monostate>& s) { return !s.isLoading(); }, limit);
}

rt::Task<std::optional<QString>> waitForActiveProfileChange(rt::ProviderContainer* c, std::optional<QString> previousId,
                                                            rt::Millis limit) {
  // An empty previousId differs from every id, so with no earlier profile the first active one
  // counts as a change.
  auto changed = [previousId](const rt::AsyncValue<std::optional<proxy_core::ProfileEntity>>& s) {
    return s.hasData() && s.valueOrNull()->has_value() && (**s.valueOrNull()).id() != previousId;
  };
  co_await waitUntil(c, proxy_core::activeProfileProvider, changed, limit);
  // Read afresh after the wait, because the active profile may have changed again before this
  // coroutine resumed.
  const auto now = c->read(proxy_core::activeProfileProvider);
  if (!changed(now)) co_return std::nullopt;
  const auto& profile = *now.valueOrNull();
  co_return profile ? std::optional<QString>(profile->id()) : std::nullopt;
}

}  // namespace app
