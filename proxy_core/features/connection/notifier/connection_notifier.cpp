/*
 * Turns the repository's status stream into the notifier's state and runs the connect, disconnect
 * and reconnect operations. Statuses pass through onStatus into the stream that build returns,
 * while a change of active profile leads to reconnect. An operation sets the state itself only
 * when it fails. The coroutines keep a strong self while they wait, and check mounted() afterwards
 * before they use the ref or the state again.
 */
#include "proxy_core/features/connection/notifier/connection_notifier.h"

#include "proxy_core/core/haptic/haptic_service.h"
#include "proxy_core/core/logger/logger.h"
#include "proxy_core/core/preferences/preferences.h"
#include "proxy_core/features/connection/data/connection_repository_provider.h"
#include "proxy_core/features/profile/notifier/active_profile.h"

namespace proxy_core {

namespace {
const Logger& log() {
  static const Logger l(QStringLiteral("ConnectionNotifier"));
  return l;
}

// No value, a value without data, and data without a profile all come out as nullopt.
std::optional<ProfileEntity> dataOf(const rt::AsyncValue<std::optional<ProfileEntity>>* v) {
  if (!v || !v->hasData()) return std::nullopt;
  return *v->valueOrNull();
}

}  // namespace

std::shared_ptr<ConnectionRepository> ConnectionNotifier::repository() {
  return ref().read(connectionRepositoryProvider);
}

rt::ValueStream<ConnectionStatus> ConnectionNotifier::build() {
  std::weak_ptr<ConnectionNotifier> weak = self<ConnectionNotifier>();

  // The listener holds the notifier weakly, so it does not keep it alive, and it drops calls that
  // come after unmounting.
  ref().listen(activeProfileProvider, [weak](const rt::AsyncValue<std::optional<ProfileEntity>>* previous,
                                             const rt::AsyncValue<std::optional<ProfileEntity>>& next) {
    if (auto self = weak.lock(); self && self->mounted()) self->onActiveProfileChanged(dataOf(previous), dataOf(&next));
  });

  rt::ValueStream<ConnectionStatus> out;
  auto subscription = std::make_shared<rt::Subscription>(repository()->watchConnectionStatus().listen(
      [weak, out](const ConnectionStatus& status) mutable {
        if (auto self = weak.lock(); self && self->mounted()) self->onStatus(status, out);
      },
      [out](std::exception_ptr error) mutable { out.addError(std::move(error)); }));
  // The callback shares ownership of the subscription, which thus outlives this function until it
  // is cancelled.
  ref().onDispose([subscription] { subscription->cancel(); });
  return out;
}

void ConnectionNotifier::onStatus(const ConnectionStatus& status, rt::ValueStream<ConnectionStatus>& out) {
  // A plain disconnect leaves startedByUser as it is; only one with a failure clears it. The write
  // is not waited for.
  if (const auto* failure = status.failure(); failure && failure->has_value()) {
    rt::fireAndForget(ref().notifier(Preferences::startedByUser)->update(false));
  }
  log().info(QStringLiteral("connection status: ") + status.format());
  // Looked at before out.add, which may replace the state; afterwards the new status could be
  // compared with itself. Without earlier data, as at start-up, a connected status gives no
  // haptic.
  const auto* current = peekState();
  const bool wasDataNotConnected = current && current->hasData() && !current->valueOrNull()->isConnected();
  out.add(status);
  if (wasDataNotConnected && status.isConnected())
    rt::fireAndForget(ref().notifier(hapticServiceProvider)->heavyImpact());
}

void ConnectionNotifier::onActiveProfileChanged(const std::optional<ProfileEntity>& previous,
                                                const std::optional<ProfileEntity>& next) {
  // Going from profile A to B reconnects, and from A to none disconnects. From none to A nothing
  // happens, which covers the first load, and new data for A under the same id is ignored as well.
  if (!previous) return;
  if (next && next->id() == previous->id()) return;
  rt::fireAndForget(reconnect(next));
}

void ConnectionNotifier::setFailure(const ConnectionFailure& failure) {
  // Sets the state directly instead of sending a status through the stream. toggleConnection then
  // takes the error as a cue to connect.
  setState(rt::AsyncValue<ConnectionStatus>::error(std::make_exception_ptr(ConnectionFailureError(failure))));
}

rt::Task<void> ConnectionNotifier::toggleConnection() {
  auto self = this->self<ConnectionNotifier>();
  auto haptic = ref().notifier(hapticServiceProvider);
  const auto current = state();
  if (current.hasError()) {
    co_await haptic->lightImpact();
    if (!self->mounted()) co_return;
    co_await connect();
    co_return;
  }
  // Before the first status there is nothing to toggle, so the call does nothing.
  if (!current.hasData()) co_return;
  const auto& status = *current.valueOrNull();
  if (status.isDisconnected()) {
    co_await haptic->lightImpact();
    if (!self->mounted()) co_return;
    // Written and waited for before connecting, so the flag is already set while the connection
    // starts; connect clears it again on failure.
    co_await ref().notifier(Preferences::startedByUser)->update(true);
    if (!self->mounted()) co_return;
    co_await connect();
  } else if (status.isConnected()) {
    co_await haptic->mediumImpact();
    if (!self->mounted()) co_return;
    co_await ref().notifier(Preferences::startedByUser)->update(false);
    if (!self->mounted()) co_return;
    co_await disconnect();
  } else {
    // A toggle during a transition is dropped, not queued. To get out of connecting, use
    // abortConnection.
    log().warning(QStringLiteral("switching status, debounce"));
  }
}

rt::Task<void> ConnectionNotifier::connect() {
  auto self = this->self<ConnectionNotifier>();
  std::optional<ProfileEntity> profile;
  try {
    // Waits for a profile that is still loading. A load that fails is treated like having no
    // active profile.
    profile = co_await ref().future(activeProfileProvider);
  } catch (...) {
    profile.reset();
  }
  if (!self->mounted()) co_return;
  if (!profile) {
    log().info(QStringLiteral("no active profile, not connecting"));
    co_return;
  }
  const bool disableMemoryLimit = ref().read(Preferences::disableMemoryLimit);
  const auto result = co_await repository()->connect(profile->id(), disableMemoryLimit)();
  if (!self->mounted() || result) co_return;
  log().warning(QStringLiteral("error connecting"), result.error().toString());
  log().warning(result.error().toString());
  // Cleared before the error state is set, so whoever reacts to the error finds the flag already
  // false.
  co_await ref().notifier(Preferences::startedByUser)->update(false);
  if (!self->mounted()) co_return;
  setFailure(result.error());
}

rt::Task<void> ConnectionNotifier::disconnect() {
  auto self = this->self<ConnectionNotifier>();
  const auto result = co_await repository()->disconnect()();
  if (!self->mounted() || result) co_return;
  log().warning(QStringLiteral("error disconnecting"), result.error().toString());
  setFailure(result.error());
}

// The profile is taken by value because onActiveProfileChanged does not wait for this coroutine,
// and a reference to its argument would dangle after the first suspension.
rt::Task<void> ConnectionNotifier::reconnect(std::optional<ProfileEntity> profile) {
  auto self = this->self<ConnectionNotifier>();
  const auto current = state();
  // Acts only on an established connection; in the other states, connecting included, the call has
  // no effect.
  if (!current.hasData() || !current.valueOrNull()->isConnected()) co_return;
  if (!profile) {
    log().info(QStringLiteral("no active profile, disconnecting"));
    co_await disconnect();
    co_return;
  }
  log().info(QStringLiteral("active profile changed, reconnecting"));
  co_await ref().notifier(Preferences::startedByUser)->update(true);
  if (!self->mounted()) co_return;
  const bool disableMemoryLimit = ref().read(Preferences::disableMemoryLimit);
  const auto result = co_await repository()->reconnect(profile->id(), disableMemoryLimit)();
  if (!self->mounted() || result) co_return;
  log().warning(QStringLiteral("error reconnecting"), result.error().toString());
  setFailure(result.error());
}

rt::Task<void> ConnectionNotifier::abortConnection() {
  auto self = this->self<ConnectionNotifier>();
  const auto current = state();
  if (!current.hasData()) co_return;
  const auto& status = *current.valueOrNull();
  // Unlike toggleConnection, this also stops a connection that is still being set up.
  if (!status.isConnected() && !status.is<Connecting>()) co_return;
  log().debug(QStringLiteral("aborting connection"));
  co_await disconnect();
}

}  // namespace proxy_core
