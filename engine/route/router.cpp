/*
 * Turns a destination into the outbound that will carry it. decide asks the rules, then applies
 * the LAN test, and falls back to the proxy; pick maps that answer to one of the three outbounds
 * held here.
 */
#include "route/router.h"

#include "net/ip_network.h"

namespace engine {

router::router(std::vector<route_rule> rules, bool bypass_lan, std::shared_ptr<outbound> proxy,
               std::shared_ptr<outbound> direct, std::shared_ptr<outbound> block)
    : rules_(std::move(rules)),
      bypass_lan_(bypass_lan),
      proxy_(std::move(proxy)),
      direct_(std::move(direct)),
      block_(std::move(block)) {}

route_target router::decide(const destination& dst, bool udp) const {
  for (const auto& r : rules_)
    if (r.matches(dst, udp)) return r.target();
  if (bypass_lan_) {
    if (dst.ip && ip_network::is_private(*dst.ip)) return route_target::bypass;
    // Names count only while no address is known: printer.local goes straight out, unresolved.
    if (!dst.ip && (dst.host == "localhost" || dst.host.ends_with(".localhost") || dst.host.ends_with(".local")))
      return route_target::bypass;
  }
  return route_target::proxy;
}

std::shared_ptr<outbound> router::pick(const destination& dst, bool udp) const {
  switch (decide(dst, udp)) {
    case route_target::proxy:
      return proxy_;
    case route_target::bypass:
      return direct_;
    case route_target::block:
      return block_;
  }
  // Only a value outside the enum gets here.
  return block_;
}

}  // namespace engine
