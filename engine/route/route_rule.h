// One routing rule of the option record: domain, address and port
// conditions (all given ones must hold) and an action.
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <vector>

#include "base/json_value.h"
#include "net/ip_network.h"
#include "route/route_target.h"

namespace engine {

struct destination;

class route_rule {
 public:
  // Reads one rule object of the option record; the text names what is wrong.
  static std::expected<route_rule, std::string> from_json(const json_value& v, const std::string& path);

  bool matches(const destination& dst, bool udp) const;
  route_target target() const { return target_; }
  // True when the rule can never match here (only a rule set, which the
  // engine does not fetch).
  bool inert() const { return inert_; }

 private:
  enum class domain_kind { full, suffix, keyword };
  struct domain_cond {
    domain_kind kind;
    std::string value;
  };
  struct port_range {
    std::uint16_t lo, hi;
  };

  std::vector<domain_cond> domains_;
  std::vector<ip_network> ips_;
  std::vector<port_range> ports_;
  std::string network_;
  route_target target_ = route_target::proxy;
  bool inert_ = false;
};

}  // namespace engine
