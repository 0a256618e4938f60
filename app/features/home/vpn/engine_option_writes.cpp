/*
 * Stores the proxy core's options for one connect, drawn from the chosen mode, the connect
 * settings and the local port constants. The writes are awaited one after another in a fixed
 * order, ending with the routing rules.
 */
#include "app/features/home/vpn/engine_option_writes.h"

#include "app/features/home/vpn/engine_config_builder.h"
#include "proxy_core/features/config_option/config_options.h"

namespace app {

using proxy_core::ConfigOptions;

// The settings and the address are taken by value, so the coroutine keeps its own copies across
// the awaits; the container is only pointed to and must outlive the task.
rt::Task<void> writeConnectOptions(rt::ProviderContainer* c, VpnMode mode, ConnectSettings settings,
                                   QString apiBaseUrl) {
  co_await c->notifier(ConfigOptions::directDnsAddress)->update(settings.resolverB);
  // Fast mode selects the cn region; any other mode selects other.
  co_await c->notifier(ConfigOptions::region)
      ->update(mode == VpnMode::fast ? proxy_core::Region::cn : proxy_core::Region::other);
  co_await c->notifier(ConfigOptions::mixedPort)->update(LocalPorts::mixed);
  co_await c->notifier(ConfigOptions::tproxyPort)->update(LocalPorts::tproxy);
  co_await c->notifier(ConfigOptions::localDnsPort)->update(LocalPorts::localDns);
  co_await c->notifier(ConfigOptions::enableDnsRouting)->update(true);
  // Remote and direct DNS share one resolver, but only the remote address gets the udp scheme in
  // front.
  co_await c->notifier(ConfigOptions::remoteDnsAddress)->update(QString::fromUtf8("udp://") + settings.resolverB);
  co_await c->notifier(ConfigOptions::remoteDnsDomainStrategy)->update(proxy_core::DomainStrategy::auto_);
  co_await c->notifier(ConfigOptions::bypassLan)->update(true);
  // A "full:" rule matches a host name, so it takes the API server's host,
  // not its address with the scheme.
  proxy_core::SingboxRule api;
  api.domains = QString::fromUtf8("full:") + ConnectSettings::hostOf(apiBaseUrl);
  api.network = proxy_core::RuleNetwork::tcpAndUdp;
  api.outbound = proxy_core::RuleOutbound::bypass;
  proxy_core::SingboxRule keyword;
  // Catches further hosts by a word in their name, next to the exact host above.
  keyword.domains = QString::fromUtf8("keyword:") + settings.apiDomainKeyword;
  keyword.network = proxy_core::RuleNetwork::tcpAndUdp;
  keyword.outbound = proxy_core::RuleOutbound::bypass;
  std::vector<proxy_core::SingboxRule> rules;
  rules.push_back(api);
  rules.push_back(keyword);
  co_await c->notifier(ConfigOptions::singboxRules)->update(rules);
}

}  // namespace app
