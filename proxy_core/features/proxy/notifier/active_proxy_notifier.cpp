/*
 * Narrows the engine's group stream to one active member and runs throttled delay tests. A build
 * looks at the service status first: loading leaves the stream silent, not running becomes an
 * error, and only a running service leads on to the repository's groups, from which activeOf takes
 * the first member of the first group. urlTest goes through the throttler to runTest, which uses
 * the holder only up to its first co_await. Failures travel as ProxyFailureError on both paths.
 */
#include "proxy_core/features/proxy/notifier/active_proxy_notifier.h"

#include "proxy_core/core/haptic/haptic_service.h"
#include "proxy_core/core/logger/logger.h"
#include "proxy_core/features/connection/notifier/connection_notifier.h"
#include "proxy_core/features/proxy/data/proxy_repository_impl.h"
#include "proxy_core/features/proxy/data/proxy_repository_provider.h"
#include "proxy_core/utils/ref_life_cycle.h"

namespace proxy_core {

namespace {
const Logger& log() {
  static const Logger l(QStringLiteral("ActiveProxyNotifier"));
  return l;
}

std::exception_ptr failureError(ProxyFailure f) { return std::make_exception_ptr(ProxyFailureError(std::move(f))); }
}  // namespace

Throttler& ActiveProxyNotifier::throttler() {
  if (!throttler_) throttler_.emplace(kTestInterval, ref().clock());
  return *throttler_;
}

rt::ValueStream<ProxyItemEntity> ActiveProxyNotifier::build() {
  auto& r = ref();
  RefLifeCycle::disposeDelay(r, kDisposeDelay);
  // Creates the throttler on the first build; later builds find it there and keep its timing.
  throttler();

  rt::ValueStream<ProxyItemEntity> out;
  // Watching makes every change of the connection a rebuild, which also
  // ends the previous build's group subscription.
  const auto running = r.watch(serviceRunningProvider);
  if (running.isLoading()) return out;  // stays loading until the first status
  // A status that is itself an error counts as not running, just like false.
  if (!running.hasData() || !*running.valueOrNull()) {
    out.addError(failureError(ServiceNotRunning{}));
    return out;
  }
  return activeOf(r.watch(proxyRepositoryProvider)->watchActiveProxies());
}

rt::ValueStream<ProxyItemEntity> ActiveProxyNotifier::activeOf(
    rt::ValueStream<ProxyRepository::GroupsOrFailure> groups) {
  rt::ValueStream<ProxyItemEntity> out;
  // Shared by both hooks, so that the second can cancel what the first one started.
  auto upstream = std::make_shared<rt::Subscription>();
  // Listens to the groups (and so holds the engine's watch) only while the
  // state listens to the result.
  out.setHooks(
      [groups, weakOut = out.weak(), upstream]() mutable {
        *upstream = groups.listen([weakOut](const ProxyRepository::GroupsOrFailure& event) {
          // The listener holds the stream weakly: the stream owns the hooks and through them this
          // subscription, so a strong reference would close a cycle.
          auto o = weakOut.lock();
          if (!o) return;
          if (!event) return o->addError(failureError(event.error()));
          if (event->empty())
            return o->addError(failureError(ProxyFailure::unexpected(QStringLiteral("no outbound group"))));
          const auto& first = event->front();
          if (first.items.empty())
            return o->addError(
                failureError(ProxyFailure::unexpected(QStringLiteral("group [%1] has no members").arg(first.tag))));
          o->add(first.items.front());
        });
      },
      [upstream] { upstream->cancel(); });
  return out;
}

void ActiveProxyNotifier::urlTest(const QString& groupTag) {
  if (!mounted()) return;  // the throttler's clock belongs to the container
  auto self = this->self<ActiveProxyNotifier>();
  throttler().call([self, groupTag] { return runTest(self, groupTag); });
}

rt::Task<void> ActiveProxyNotifier::runTest(std::shared_ptr<ActiveProxyNotifier> self, QString tag) {
  log().debug(QStringLiteral("testing group: [") + tag + QStringLiteral("]"));
  if (!ProxyRepositoryImpl::isTestableGroup(tag)) {
    log().warning(QStringLiteral("only proxy group can do url test"));
    tag = QStringLiteral("select");
  }
  if (!self->mounted()) co_return;
  // While loading or in error there is no active member, so the request ends without a test or a
  // failure.
  const auto* state = self->peekState();
  if (!state || !state->hasData()) co_return;
  // Both are fetched before the first co_await, because the holder may be unmounted by the time
  // the coroutine resumes.
  auto haptics = self->ref().notifier(hapticServiceProvider);
  auto repository = self->ref().read(proxyRepositoryProvider);
  co_await haptics->lightImpact();
  // The repository is held here, so the test may outlive the holder.
  const auto result = co_await repository->urlTest(tag)();
  if (!result) {
    log().warning(QStringLiteral("error testing group"), result.error().toString());
    throw ProxyFailureError(result.error());
  }
}

}  // namespace proxy_core
