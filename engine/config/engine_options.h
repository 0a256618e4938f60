// The option record that changeConfigOptions hands over; it applies from the
// next start or restart and wins over the configuration where both speak.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/log_level.h"
#include "route/route_rule.h"

namespace engine {

struct engine_options {
  std::optional<log_level> level;       // "log-level"
  std::uint16_t mixed_port = 0;         // "mixed-port"; 0: the configuration's
  std::uint16_t local_dns_port = 0;     // "local-dns-port"; 0: the configuration's
  bool enable_tun = false;              // "enable-tun"
  bool set_system_proxy = false;        // "set-system-proxy"
  bool bypass_lan = false;              // "bypass-lan"
  bool allow_lan = false;               // "allow-connection-from-lan"
  bool dns_routing = true;              // "enable-dns-routing"
  std::string ipv6_mode = "ipv4_only";  // "ipv6-mode"
  std::string connection_test_url = "http://cp.cloudflare.com/generate_204";
  std::int64_t url_test_interval_s = 600;  // "url-test-interval"
  std::string remote_dns;                  // "remote-dns-address"
  std::string direct_dns;                  // "direct-dns-address"
  std::vector<route_rule> rules;           // "rules"

  // Parses the option record's JSON text; the error text names the key.
  static std::expected<engine_options, std::string> from_json_text(std::string_view text);
};

}  // namespace engine
