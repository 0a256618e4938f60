/*
 * Adds a generated configuration as a profile and reports which earlier generated profile it
 * displaced. The active profile is noted first, the add is repeated once if the adder was busy,
 * and then the code waits for the active profile to change. Deletion is a separate call that takes
 * the reported id, which leaves its timing to the caller.
 */
#include "app/features/connect/flow/generated_profiles.h"

#include "app/features/connect/flow/connection_waits.h"
#include "proxy_core/features/profile/data/profile_repository_provider.h"
#include "proxy_core/features/profile/notifier/active_profile.h"
#include "proxy_core/features/profile/notifier/add_profile.h"

namespace app {

namespace {

// Limits in milliseconds: 10 s for another add to end, 5 s for the new profile to become active.
constexpr rt::Millis kAddWait{10'000};
constexpr rt::Millis kActivationWait{5'000};

// None stands both for a provider without data and for no active profile.
std::optional<proxy_core::ProfileEntity> activeProfile(rt::ProviderContainer* c) {
  const auto active = c->read(proxy_core::activeProfileProvider);
  if (!active.hasData()) return std::nullopt;
  return *active.valueOrNull();
}

}  // namespace

rt::Task<GeneratedProfileAdd> addGeneratedProfile(rt::ProviderContainer* c, QString config, QString appName) {
  // The adder is disposed when nobody listens; hold it for this add.
  rt::Subscription holdAdder = c->hold(proxy_core::addProfileProvider);
  rt::Subscription holdActive = c->hold(proxy_core::activeProfileProvider);
  // This has to be read before the add, which can change the active profile.
  const auto previous = activeProfile(c);
  std::optional<QString> previousId;
  if (previous) previousId = previous->id();
  // A generated profile is recognised as a local one bearing the app's name; a remote or
  // differently named one is never reported as replaced.
  const bool previousGenerated = previous && !previous->isRemote() && previous->name() == appName;

  auto adder = c->notifier(proxy_core::addProfileProvider);
  auto outcome = co_await adder->add(config, appName);
  // The wait runs only after a busy outcome. If it times out there is no second try, and the busy
  // outcome leads to added being false.
  if (outcome.kind == proxy_core::AddProfileOutcome::Kind::busy && co_await waitForProfileAddIdle(c, kAddWait)) {
    adder = c->notifier(proxy_core::addProfileProvider);
    outcome = co_await adder->add(config, appName);
  }
  GeneratedProfileAdd result;
  if (!outcome.added()) co_return result;
  result.added = true;
  const auto activeId = co_await waitForActiveProfileChange(c, previousId, kActivationWait);
  // If no activation was seen in time, the add still counts but replacedId stays empty, so the old
  // profile, possibly still active, is not offered for deletion.
  if (activeId && previousGenerated && previousId && *activeId != *previousId) result.replacedId = previousId;
  co_return result;
}

rt::Task<void> deleteReplacedProfile(rt::ProviderContainer* c, QString id) {
  try {
    auto repository = co_await c->future(proxy_core::profileRepositoryProvider);
    if (!repository) co_return;
    // The named local keeps the operation alive while it is awaited.
    const auto remove = repository->deleteById(id);
    co_await remove();
  } catch (...) {
    // The old profile stays; the connection does not depend on it.
  }
}

}  // namespace app
