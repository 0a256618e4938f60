#include "route/route_rule.h"

#include <algorithm>
#include <charconv>

#include "base/text_escape.h"
#include "net/destination.h"

namespace engine {

namespace {

std::vector<std::string> split_list(const std::string& s) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : s) {
    if (c == ',' || c == '\n' || c == ';') {
      if (!cur.empty()) out.push_back(cur);
      cur.clear();
    } else if (c != ' ' && c != '\t' && c != '\r') {
      cur += c;
    }
  }
  if (!cur.empty()) out.push_back(cur);
  return out;
}

bool parse_port(std::string_view s, std::uint16_t& out) {
  unsigned v = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  if (r.ec != std::errc() || r.ptr != s.data() + s.size() || v > 65535) return false;
  out = static_cast<std::uint16_t>(v);
  return true;
}

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

// "full:" values may be written as an address with a scheme ("https://host/");
// only the host name takes part in matching.
std::string host_of(std::string s) {
  s = lower(std::move(s));
  if (auto p = s.find("://"); p != std::string::npos) {
    s = s.substr(p + 3);
    if (auto slash = s.find_first_of("/?#"); slash != std::string::npos) s = s.substr(0, slash);
    if (auto at = s.rfind('@'); at != std::string::npos) s = s.substr(at + 1);
    if (!s.empty() && s.front() == '[') {
      if (auto close = s.find(']'); close != std::string::npos) s = s.substr(1, close - 1);
    } else if (auto colon = s.rfind(':'); colon != std::string::npos) {
      s = s.substr(0, colon);
    }
  }
  return s;
}

}  // namespace

std::expected<route_rule, std::string> route_rule::from_json(const json_value& v, const std::string& path) {
  if (!v.is_object()) return std::unexpected(path + ": a rule must be an object");
  route_rule r;
  auto text = [&](const char* key, std::string& out) -> std::expected<bool, std::string> {
    const json_value* m = v.find(key);
    if (!m || m->is_null()) return false;
    if (!m->is_string()) return std::unexpected(path + "." + key + ": must be a string or null");
    out = m->as_string();
    return !out.empty();
  };
  std::string rule_set, domains, ip, port, protocol, network, outbound;
  for (auto [key, out] : {std::pair{"rule-set-url", &rule_set},
                          {"domains", &domains},
                          {"ip", &ip},
                          {"port", &port},
                          {"protocol", &protocol},
                          {"network", &network},
                          {"outbound", &outbound}}) {
    auto got = text(key, *out);
    if (!got) return std::unexpected(got.error());
  }
  for (const auto& d : split_list(domains)) {
    if (d.starts_with("full:"))
      r.domains_.push_back({domain_kind::full, host_of(d.substr(5))});
    else if (d.starts_with("keyword:"))
      r.domains_.push_back({domain_kind::keyword, lower(d.substr(8))});
    else if (d.starts_with("domain:"))
      r.domains_.push_back({domain_kind::suffix, host_of(d.substr(7))});
    else if (d.starts_with("regexp:") || d.starts_with("geosite:"))
      r.inert_ = true;  // not evaluated by the engine
    else
      r.domains_.push_back({domain_kind::suffix, lower(d)});
  }
  for (const auto& i : split_list(ip)) {
    auto n = ip_network::parse(i);
    if (!n) return std::unexpected(path + ".ip: " + quote_value(i) + " is not an address or network");
    r.ips_.push_back(*n);
  }
  for (const auto& p : split_list(port)) {
    auto dash = p.find_first_of("-:");
    port_range range{};
    bool ok = dash == std::string::npos ? parse_port(p, range.lo) && (range.hi = range.lo, true)
                                        : parse_port(std::string_view(p).substr(0, dash), range.lo) &&
                                              parse_port(std::string_view(p).substr(dash + 1), range.hi);
    if (!ok || range.lo > range.hi)
      return std::unexpected(path + ".port: " + quote_value(p) + " is not a port or range");
    r.ports_.push_back(range);
  }
  if (network != "" && network != "tcp" && network != "udp")
    return std::unexpected(path + ".network: unknown network " + quote_value(network));
  r.network_ = network;
  if (outbound.empty() || outbound == "proxy")
    r.target_ = route_target::proxy;
  else if (outbound == "bypass")
    r.target_ = route_target::bypass;
  else if (outbound == "block")
    r.target_ = route_target::block;
  else
    return std::unexpected(path + ".outbound: unknown outbound " + quote_value(outbound));
  if (r.domains_.empty() && r.ips_.empty() && r.ports_.empty()) r.inert_ = true;
  return r;
}

bool route_rule::matches(const destination& dst, bool udp) const {
  if (inert_) return false;
  if (network_ == "tcp" && udp) return false;
  if (network_ == "udp" && !udp) return false;
  if (!domains_.empty()) {
    if (dst.ip) return false;
    bool any = false;
    for (const auto& d : domains_) {
      switch (d.kind) {
        case domain_kind::full:
          any = dst.host == d.value;
          break;
        case domain_kind::keyword:
          any = dst.host.find(d.value) != std::string::npos;
          break;
        case domain_kind::suffix:
          any = dst.host == d.value || (dst.host.size() > d.value.size() && dst.host.ends_with(d.value) &&
                                        dst.host[dst.host.size() - d.value.size() - 1] == '.');
          break;
      }
      if (any) break;
    }
    if (!any) return false;
  }
  if (!ips_.empty()) {
    if (!dst.ip) return false;
    if (std::none_of(ips_.begin(), ips_.end(), [&](const ip_network& n) { return n.contains(*dst.ip); })) return false;
  }
  if (!ports_.empty()) {
    if (std::none_of(ports_.begin(), ports_.end(),
                     [&](const port_range& p) { return dst.port >= p.lo && dst.port <= p.hi; }))
      return false;
  }
  return true;
}

}  // namespace engine
