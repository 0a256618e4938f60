/*
 * Turns the option record's JSON text into an engine_options, or into an error text for the first
 * problem found. One pass checks the JSON type of the keys in a table; the code after it checks
 * values and copies them into the result. That order matters, because the later lookups call
 * as_string, as_int and as_bool without looking at the type again. An absent key leaves the
 * member's default, and a key outside the table is passed over without an error.
 */
#include "config/engine_options.h"

#include <array>

#include "base/json_value.h"
#include "base/text_escape.h"
#include "net/url.h"

namespace engine {

namespace {

using kind = json_value::kind;

struct key_kind {
  const char* key;
  kind k;
};

// The count must match the rows: a row too many fails to compile, but a count too large leaves
// rows with a null key, which the checking loop would hand to find. A key read further down needs
// its row here, or its type goes unchecked.
constexpr std::array<key_kind, 33> known_keys = {{
    {"region", kind::string},
    {"block-ads", kind::boolean},
    {"execute-config-as-is", kind::boolean},
    {"log-level", kind::string},
    {"resolve-destination", kind::boolean},
    {"ipv6-mode", kind::string},
    {"remote-dns-address", kind::string},
    {"remote-dns-domain-strategy", kind::string},
    {"direct-dns-address", kind::string},
    {"direct-dns-domain-strategy", kind::string},
    {"mixed-port", kind::number},
    {"tproxy-port", kind::number},
    {"local-dns-port", kind::number},
    {"tun-implementation", kind::string},
    {"mtu", kind::number},
    {"strict-route", kind::boolean},
    {"connection-test-url", kind::string},
    {"url-test-interval", kind::number},
    {"enable-clash-api", kind::boolean},
    {"clash-api-port", kind::number},
    {"enable-tun", kind::boolean},
    {"enable-tun-service", kind::boolean},
    {"set-system-proxy", kind::boolean},
    {"bypass-lan", kind::boolean},
    {"allow-connection-from-lan", kind::boolean},
    {"enable-fake-dns", kind::boolean},
    {"enable-dns-routing", kind::boolean},
    {"independent-dns-cache", kind::boolean},
    {"rules", kind::array},
    {"mux", kind::object},
    {"tls-tricks", kind::object},
    {"warp", kind::object},
    {"warp2", kind::object},
}};

template <std::size_t N>
bool one_of(const std::string& v, const std::array<const char*, N>& allowed) {
  for (const char* a : allowed)
    if (v == a) return true;
  return false;
}

}  // namespace

std::expected<engine_options, std::string> engine_options::from_json_text(std::string_view text) {
  json_value doc;
  try {
    doc = json_value::parse(text);
  } catch (const json_error& e) {
    return std::unexpected(std::string("options: invalid JSON: ") + e.what());
  }
  if (!doc.is_object()) return std::unexpected("options: the option record must be a JSON object");
  for (const auto& k : known_keys) {
    const json_value* v = doc.find(k.key);
    if (!v) continue;
    if (v->type() != k.k)
      return std::unexpected(std::string("options.") + k.key + ": must be " + json_value::kind_name(k.k) + ", not " +
                             json_value::kind_name(v->type()));
    // as_int is called on these values further down, so a fraction is turned away here once
    // instead of at each use.
    if (k.k == kind::number && !v->is_integer())
      return std::unexpected(std::string("options.") + k.key + ": must be a whole number");
  }
  engine_options o;
  // The pointer refers into doc, so it is good only during this call; a value to be kept must be
  // copied into o.
  auto str = [&](const char* key) -> const std::string* {
    const json_value* v = doc.find(key);
    return v ? &v->as_string() : nullptr;
  };
  auto flag = [&](const char* key, bool& out) {
    if (const json_value* v = doc.find(key)) out = v->as_bool();
  };
  // Reads one port and leaves out alone when the key is absent. required_valid moves the lowest
  // accepted value from 0 to 1: mixed-port 0 is an error, since 0 in that member means the
  // configuration decides, while tproxy-port 0 passes.
  auto port = [&](const char* key, std::uint16_t& out, bool required_valid) -> std::expected<void, std::string> {
    const json_value* v = doc.find(key);
    if (!v) return {};
    std::int64_t p = v->as_int();
    // The range is tested on the 64-bit value before the cast, because 65536 cast to 16 bits would
    // become 0 and look like a port that was not given.
    if (p < (required_valid ? 1 : 0) || p > 65535)
      return std::unexpected(std::string("options.") + key + ": " + std::to_string(p) + " is not a port");
    out = static_cast<std::uint16_t>(p);
    return {};
  };

  if (const auto* s = str("log-level")) {
    o.level = parse_log_level(*s);
    if (!o.level) return std::unexpected("options.log-level: unknown level " + quote_value(*s));
  }
  if (const auto* s = str("ipv6-mode")) {
    if (!one_of(*s, std::array{"ipv4_only", "prefer_ipv4", "prefer_ipv6", "ipv6_only"}))
      return std::unexpected("options.ipv6-mode: unknown mode " + quote_value(*s));
    o.ipv6_mode = *s;
  }
  for (const char* key : {"remote-dns-domain-strategy", "direct-dns-domain-strategy"}) {
    if (const auto* s = str(key))
      if (!one_of(*s, std::array{"", "prefer_ipv6", "prefer_ipv4", "ipv4_only", "ipv6_only"}))
        return std::unexpected(std::string("options.") + key + ": unknown strategy " + quote_value(*s));
  }
  if (const auto* s = str("tun-implementation"))
    if (!one_of(*s, std::array{"mixed", "system", "gvisor"}))
      return std::unexpected("options.tun-implementation: unknown implementation " + quote_value(*s));
  if (auto r = port("mixed-port", o.mixed_port, true); !r) return std::unexpected(r.error());
  if (auto r = port("local-dns-port", o.local_dns_port, true); !r) return std::unexpected(r.error());
  // These two ports are only range-checked; the value lands in a throwaway variable and does not
  // reach the result.
  std::uint16_t ignored = 0;
  if (auto r = port("tproxy-port", ignored, false); !r) return std::unexpected(r.error());
  if (auto r = port("clash-api-port", ignored, false); !r) return std::unexpected(r.error());
  // Two absent ports are both 0 and so equal, which is no clash; testing mixed_port first lets
  // that case through.
  if (o.mixed_port && o.mixed_port == o.local_dns_port)
    return std::unexpected("options.local-dns-port: equals mixed-port");
  flag("enable-tun", o.enable_tun);
  flag("set-system-proxy", o.set_system_proxy);
  flag("bypass-lan", o.bypass_lan);
  flag("allow-connection-from-lan", o.allow_lan);
  flag("enable-dns-routing", o.dns_routing);
  if (const auto* s = str("connection-test-url")) {
    if (!url::parse(*s))
      return std::unexpected("options.connection-test-url: " + quote_value(*s) + " is not an http(s) URL");
    o.connection_test_url = *s;
  }
  if (const json_value* v = doc.find("url-test-interval")) {
    if (v->as_int() < 0) return std::unexpected("options.url-test-interval: must not be negative");
    // The limit is 31536000 seconds, and that value itself still passes. Zero passes too, as only
    // negative numbers are turned away above.
    if (v->as_int() > 365LL * 24 * 3600)
      return std::unexpected("options.url-test-interval: " + std::to_string(v->as_int()) +
                             " is out of range (at most a year)");
    o.url_test_interval_s = v->as_int();
  }
  if (const auto* s = str("remote-dns-address")) o.remote_dns = *s;
  if (const auto* s = str("direct-dns-address")) o.direct_dns = *s;
  if (const json_value* rules = doc.find("rules")) {
    const auto& list = rules->as_array();
    for (std::size_t i = 0; i < list.size(); ++i) {
      // The path handed down carries the index counted from 0, so an error in the third rule can
      // point at options.rules[2]. One bad rule fails the whole record.
      auto r = route_rule::from_json(list[i], "options.rules[" + std::to_string(i) + "]");
      if (!r) return std::unexpected(r.error());
      o.rules.push_back(std::move(*r));
    }
  }
  return o;
}

}  // namespace engine
