#include "app/features/connect/flow/engine_option_writes.h"

#include "app/features/connect/flow/engine_config_builder.h"
#include "proxy_core/core/preferences/shared_preferences_provider.h"
#include "proxy_core/features/config_option/config_options.h"

namespace app {

using proxy_core::ConfigOptions;

namespace {

// One option write; the holder is named, not a temporary of the co_await.
// A value the store already holds is not written again (each write
// replaces the preferences file).
template <class P, class V>
rt::Task<void> write(rt::ProviderContainer* c, const P* option, V value, proxy_core::SharedPreferences* store) {
  auto holder = c->notifier(*option);
  if (holder->state() == value && store->containsKey(holder->entry().key())) co_return;
  co_await holder->update(std::move(value));
}

}  // namespace

rt::Task<void> writeConnectOptions(rt::ProviderContainer* c, VpnMode mode, ConnectSettings settings,
                                   QString apiBaseUrl) {
  auto prefs = co_await c->future(proxy_core::sharedPreferencesProvider);
  auto* store = prefs.get();
  const QString remoteDns = QString::fromUtf8("udp://") + settings.resolverB;
  const auto region = mode == VpnMode::fast ? proxy_core::Region::cn : proxy_core::Region::other;
  co_await write(c, &ConfigOptions::directDnsAddress, settings.resolverB, store);
  co_await write(c, &ConfigOptions::region, region, store);
  co_await write(c, &ConfigOptions::mixedPort, qint64(settings.mixedPort), store);
  co_await write(c, &ConfigOptions::tproxyPort, qint64(LocalPorts::tproxy), store);
  co_await write(c, &ConfigOptions::localDnsPort, qint64(settings.localDnsPort), store);
  co_await write(c, &ConfigOptions::enableDnsRouting, true, store);
  co_await write(c, &ConfigOptions::remoteDnsAddress, remoteDns, store);
  co_await write(c, &ConfigOptions::remoteDnsDomainStrategy, proxy_core::DomainStrategy::auto_, store);
  co_await write(c, &ConfigOptions::bypassLan, true, store);
  // A "full:" rule matches a host name, so it takes the API server's host,
  // not its address with the scheme.
  proxy_core::SingboxRule api;
  api.domains = QString::fromUtf8("full:") + ConnectSettings::hostOf(apiBaseUrl);
  api.network = proxy_core::RuleNetwork::tcpAndUdp;
  api.outbound = proxy_core::RuleOutbound::bypass;
  proxy_core::SingboxRule keyword;
  keyword.domains = QString::fromUtf8("keyword:") + settings.apiDomainKeyword;
  keyword.network = proxy_core::RuleNetwork::tcpAndUdp;
  keyword.outbound = proxy_core::RuleOutbound::bypass;
  std::vector<proxy_core::SingboxRule> rules;
  rules.push_back(api);
  rules.push_back(keyword);
  co_await write(c, &ConfigOptions::singboxRules, rules, store);
}

}  // namespace app
