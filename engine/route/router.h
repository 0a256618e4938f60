// Decides where each connection goes: the option rules first (first match
// wins), then private and loopback destinations straight out when bypass-lan
// is on, and everything else through the proxy group.
#pragma once

#include <memory>
#include <vector>

#include "net/destination.h"
#include "outbound/outbound.h"
#include "route/route_rule.h"

namespace engine {

class router {
 public:
  router(std::vector<route_rule> rules, bool bypass_lan, std::shared_ptr<outbound> proxy,
         std::shared_ptr<outbound> direct, std::shared_ptr<outbound> block);

  route_target decide(const destination& dst, bool udp = false) const;
  std::shared_ptr<outbound> pick(const destination& dst, bool udp = false) const;
  std::shared_ptr<outbound> proxy() const { return proxy_; }
  std::shared_ptr<outbound> direct() const { return direct_; }

 private:
  std::vector<route_rule> rules_;
  bool bypass_lan_;
  std::shared_ptr<outbound> proxy_, direct_, block_;
};

}  // namespace engine
