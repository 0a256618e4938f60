/*
 * Assembles the engine's JSON inputs by joining strings. make_config turns test nodes into
 * outbounds and places them in a fixed configuration, and make_options lays a caller's overrides
 * over a table of defaults. Both use quoted() for text values, while override values are inserted
 * as they are and must already be JSON. Nothing here parses the result, so a misplaced comma or
 * brace shows up only when a consumer reads it.
 */
#include "test_config.h"

#include <array>

namespace engine_test {

// Escapes only quotes and backslashes, so a"b gives "a\"b". JSON forbids raw control characters in
// strings, so the input must not contain a newline or tab.
std::string quoted(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// Each node gets the tag proxy-<index>, used both in the selector's list and in its own outbound,
// so the two stay in step. Two nodes give a list of "proxy-0","proxy-1".
std::string make_config(const std::vector<test_node>& nodes, std::uint16_t mixed_port, std::uint16_t dns_port,
                        const std::string& secret) {
  std::string tags;
  std::string node_outbounds;
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const auto& n = nodes[i];
    std::string tag = "proxy-" + std::to_string(i);
    tags += (i ? "," : "") + quoted(tag);
    std::string o = "{\"type\":" + quoted(n.type) + ",\"tag\":" + quoted(tag) + ",\"server\":" + quoted(n.server) +
                    ",\"server_port\":" + std::to_string(n.port);
    // Each type takes its own fields: trojan always gets a TLS block, shadowsocks a method, and
    // any other type is treated as a proxy with an optional login.
    if (n.type == "trojan") {
      o += ",\"password\":" + quoted(n.password) + ",\"tls\":{\"enabled\":true,\"server_name\":" + quoted(n.sni) +
           ",\"insecure\":" + (n.insecure ? "true" : "false") + "}";
    } else if (n.type == "shadowsocks") {
      o += ",\"method\":" + quoted(n.method) + ",\"password\":" + quoted(n.password);
    } else {
      // The username decides for both fields: a node without one sends no password either,
      // although test_node has a default password.
      if (!n.username.empty()) o += ",\"username\":" + quoted(n.username) + ",\"password\":" + quoted(n.password);
    }
    // The comma comes first because the nodes follow the fixed block outbound. With no nodes the
    // string is empty and the array still closes properly.
    node_outbounds += "," + o + "}";
  }
  // The relative paths box.log and clash.db keep the files out of fixed places; the tests read
  // box.log from their own directory. Fixed outbounds come before the nodes, and tests address
  // nodes by index, so adding or removing one here shifts those indexes.
  return std::string("{") + "\"log\":{\"level\":\"warn\",\"output\":\"box.log\",\"timestamp\":true}," +
         "\"dns\":{\"servers\":[" +
         "{\"tag\":\"dns-remote\",\"address\":\"udp://1.0.0.1\",\"address_resolver\":\"dns-direct\"}," +
         "{\"tag\":\"dns-trick-direct\",\"address\":\"https://dns.example/\",\"detour\":\"direct-fragment\"}," +
         "{\"tag\":\"dns-direct\",\"address\":\"8.8.4.4\",\"address_resolver\":\"dns-local\",\"detour\":\"direct\"}," +
         "{\"tag\":\"dns-local\",\"address\":\"local\",\"detour\":\"direct\"}," +
         "{\"tag\":\"dns-block\",\"address\":\"rcode://success\"}]," +
         "\"rules\":[{\"domain\":[\"node.example\"],\"server\":\"dns-direct\"}," +
         "{\"domain\":\"check.example\",\"server\":\"dns-remote\",\"rewrite_ttl\":3000}," +
         "{\"rule_set\":[\"geoip-cn\",\"geosite-cn\"],\"server\":\"dns-direct\"}]," + "\"final\":\"dns-remote\"," +
         "\"static_ips\":{\"dns.example\":[\"192.0.2.1\",\"192.0.2.2\",\"192.0.2.3\",\"192.0.2.4\",\"2001:db8::1\","
         "\"2001:db8::2\"]}," +
         "\"independent_cache\":true}," + "\"inbounds\":[" +
         "{\"type\":\"tun\",\"tag\":\"tun-in\",\"mtu\":9000,\"inet4_address\":\"172.19.0.1/28\",\"auto_route\":true," +
         "\"strict_route\":true,\"endpoint_independent_nat\":true,\"stack\":\"mixed\",\"sniff\":true," +
         "\"sniff_override_destination\":true}," +
         "{\"type\":\"mixed\",\"tag\":\"mixed-in\",\"listen\":\"127.0.0.1\",\"listen_port\":" +
         std::to_string(mixed_port) + ",\"sniff\":true,\"sniff_override_destination\":true}," +
         "{\"type\":\"direct\",\"tag\":\"dns-in\",\"listen\":\"127.0.0.1\",\"listen_port\":" +
         std::to_string(dns_port) + "}]," + "\"outbounds\":[" +
         "{\"type\":\"selector\",\"tag\":\"select\",\"outbounds\":[" + tags + "],\"default\":\"auto\"}," +
         "{\"type\":\"dns\",\"tag\":\"dns-out\"}," + "{\"type\":\"direct\",\"tag\":\"direct\"}," +
         "{\"type\":\"direct\",\"tag\":\"direct-fragment\",\"tls_fragment\":{\"enabled\":true,\"size\":\"10-30\","
         "\"sleep\":\"2-8\"}}," +
         "{\"type\":\"direct\",\"tag\":\"bypass\"}," + "{\"type\":\"block\",\"tag\":\"block\"}" + node_outbounds +
         "]," + "\"experimental\":{\"cache_file\":{\"enabled\":true,\"path\":\"clash.db\"}," +
         "\"clash_api\":{\"external_controller\":\"127.0.0.1:16756\",\"secret\":" + quoted(secret) + "}}}";
}

// Walks the defaults, not the overrides, so the record has every key in table order. An override
// whose key is not in the table is ignored, so a misspelled key changes nothing.
std::string make_options(const std::map<std::string, std::string>& values) {
  // Values are raw JSON text, which is why strings carry their own escaped quotes. The array size
  // must equal the number of rows: an extra row does not compile, and a missing one leaves null
  // pointers that cannot become strings.
  static const std::array<std::pair<const char*, const char*>, 33> defaults = {{
      {"region", "\"other\""},
      {"block-ads", "false"},
      {"execute-config-as-is", "false"},
      {"log-level", "\"debug\""},
      {"resolve-destination", "false"},
      {"ipv6-mode", "\"ipv4_only\""},
      {"remote-dns-address", "\"udp://1.1.1.1\""},
      {"remote-dns-domain-strategy", "\"\""},
      {"direct-dns-address", "\"1.1.1.1\""},
      {"direct-dns-domain-strategy", "\"\""},
      {"mixed-port", "12334"},
      {"tproxy-port", "13435"},
      {"local-dns-port", "17650"},
      {"tun-implementation", "\"mixed\""},
      {"mtu", "9000"},
      {"strict-route", "true"},
      {"connection-test-url", "\"http://cp.cloudflare.com/generate_204\""},
      {"url-test-interval", "600"},
      {"enable-clash-api", "true"},
      {"clash-api-port", "16756"},
      {"enable-tun", "false"},
      {"enable-tun-service", "false"},
      {"set-system-proxy", "false"},
      {"bypass-lan", "false"},
      {"allow-connection-from-lan", "false"},
      {"enable-fake-dns", "false"},
      {"enable-dns-routing", "true"},
      {"independent-dns-cache", "true"},
      {"rules", "[]"},
      {"mux", "{\"enable\":false,\"padding\":false,\"max-streams\":8,\"protocol\":\"h2mux\"}"},
      {"tls-tricks",
       "{\"enable-fragment\":false,\"fragment-size\":\"10-30\",\"fragment-sleep\":\"2-8\","
       "\"mixed-sni-case\":false,\"enable-padding\":false,\"padding-size\":\"1-1500\"}"},
      {"warp",
       "{\"enable\":false,\"mode\":\"proxy_over_warp\",\"wireguard-config\":\"\",\"license-key\":\"\","
       "\"account-id\":\"\",\"access-token\":\"\",\"clean-ip\":\"auto\",\"clean-port\":0,\"noise\":\"1-3\","
       "\"noise-size\":\"10-30\",\"noise-delay\":\"10-30\",\"noise-mode\":\"m6\"}"},
      {"warp2",
       "{\"enable\":false,\"mode\":\"proxy_over_warp\",\"wireguard-config\":\"\",\"license-key\":\"\","
       "\"account-id\":\"\",\"access-token\":\"\",\"clean-ip\":\"auto\",\"clean-port\":0,\"noise\":\"1-3\","
       "\"noise-size\":\"10-30\",\"noise-delay\":\"10-30\",\"noise-mode\":\"m6\"}"},
  }};
  std::string out = "{";
  bool first = true;
  for (const auto& [k, v] : defaults) {
    auto it = values.find(k);
    // The override goes in unquoted: {"mtu", "1500"} gives "mtu":1500, while a string value must
    // come through quoted().
    out += (first ? "" : ",") + quoted(k) + ":" + (it != values.end() ? it->second : std::string(v));
    first = false;
  }
  return out + "}";
}

}  // namespace engine_test
