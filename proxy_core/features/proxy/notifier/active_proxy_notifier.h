#pragma once

#include <QString>
#include <memory>
#include <optional>

#include "proxy_core/features/proxy/data/proxy_repository.h"
#include "proxy_core/features/proxy/model/proxy_item_entity.h"
#include "proxy_core/utils/throttler.h"
#include "runtime/provider/provider.h"

namespace proxy_core {

// The active outbound (the first member of the first group) while the
// engine runs, and throttled delay tests of a group.
class ActiveProxyNotifier : public rt::StreamNotifier<ProxyItemEntity> {
 public:
  static constexpr rt::Millis kDisposeDelay{20'000};
  static constexpr rt::Millis kTestInterval{2'000};

  rt::ValueStream<ProxyItemEntity> build() override;

  // Returns at once; the test runs in the background and its failure goes
  // to the uncaught-error hook, never to the caller.
  void urlTest(const QString& groupTag);

 private:
  static rt::Task<void> runTest(std::shared_ptr<ActiveProxyNotifier> self, QString tag);
  static rt::ValueStream<ProxyItemEntity> activeOf(rt::ValueStream<ProxyRepository::GroupsOrFailure> groups);
  Throttler& throttler();

  std::optional<Throttler> throttler_;  // survives rebuilds: one pace per holder
};

inline const rt::StreamNotifierProvider<ActiveProxyNotifier> activeProxyNotifierProvider("activeProxyNotifierProvider",
                                                                                         rt::Lifetime::AutoDispose);

}  // namespace proxy_core
