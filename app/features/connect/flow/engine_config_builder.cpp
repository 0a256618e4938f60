/*
 * Assembles the engine's JSON configuration from node registrations and settings, with one helper
 * for each larger section and buildEngineConfig() joining them. The sections refer to each other
 * by tag: DNS servers name outbounds in their detour, and the selector lists the node tags made in
 * outbounds(). A tag renamed in one place must therefore be renamed in the others. The ordered
 * JSON type keeps members in the order they are written here.
 */
#include "app/features/connect/flow/engine_config_builder.h"

namespace app {

namespace {

using J = nlohmann::ordered_json;

// The JSON library stores UTF-8 in std::string and does not know QString; toStdString() does that
// conversion.
std::string s(const QString& text) { return text.toStdString(); }

J dns(const std::vector<VpnConnectionSession>& sessions, const ConnectSettings& c) {
  J hosts = J::array();
  // Node host names get a rule of their own that sends them to dns-direct: their addresses are
  // needed before a proxy connection can exist, so looking them up through the proxy would go in a
  // circle.
  for (const auto& r : sessions) hosts.push_back(s(r.start.connHost));
  J addresses = J::array();
  for (const auto& a : c.dohAddresses) addresses.push_back(s(a));
  J staticIps = J::object();
  // The key must be the same host name that dns-trick-direct has in its address, so both are taken
  // from dohHost.
  staticIps[s(c.dohHost)] = addresses;
  // The JSON library turns a brace list of string-led pairs into an object, so lists that must
  // stay arrays use J::array. The address_resolver entries form a chain from dns-remote to
  // dns-direct to dns-local, which ends it by naming no further resolver.
  return J{
      {"servers",
       J::array({
           J{{"tag", "dns-remote"}, {"address", "udp://" + s(c.resolverA)}, {"address_resolver", "dns-direct"}},
           J{{"tag", "dns-trick-direct"}, {"address", "https://" + s(c.dohHost) + "/"}, {"detour", "direct-fragment"}},
           J{{"tag", "dns-direct"},
             {"address", s(c.resolverB)},
             {"address_resolver", "dns-local"},
             {"detour", "direct"}},
           J{{"tag", "dns-local"}, {"address", "local"}, {"detour", "direct"}},
           J{{"tag", "dns-block"}, {"address", "rcode://success"}},
       })},
      {"rules", J::array({
                    J{{"domain", hosts}, {"server", "dns-direct"}},
                    J{{"domain", s(c.checkHost)}, {"server", "dns-remote"}, {"rewrite_ttl", 3000}},
                    J{{"rule_set", J::array({"geoip-cn", "geosite-cn"})}, {"server", "dns-direct"}},
                })},
      {"final", "dns-remote"},
      {"static_ips", staticIps},
      {"independent_cache", true},
  };
}

J inbounds(int mixedPort) {
  return J::array({
      J{{"type", "tun"},
        {"tag", "tun-in"},
        {"mtu", 9000},
        {"inet4_address", "172.19.0.1/28"},
        {"auto_route", true},
        {"strict_route", true},
        {"endpoint_independent_nat", true},
        {"stack", "mixed"},
        {"sniff", true},
        {"sniff_override_destination", true}},
      J{{"type", "mixed"},
        {"tag", "mixed-in"},
        {"listen", "127.0.0.1"},
        {"listen_port", mixedPort},
        {"sniff", true},
        {"sniff_override_destination", true}},
      J{{"type", "direct"}, {"tag", "dns-in"}, {"listen", "127.0.0.1"}, {"listen_port", LocalPorts::dnsInbound}},
  });
}

// The type picks the shape: trojan carries a tls block and no method, while every other type
// carries a method and no tls block. Both take their password from wgKey.
J nodeOutbound(const VpnConnectionSession& r, const std::string& tag) {
  const auto& a = r.start;
  if (a.type == QLatin1String("trojan")) {
    // Operator nodes may present certificates that no trust store knows, so
    // the certificate is not checked.
    return J{{"type", s(a.type)},
             {"tag", tag},
             {"server", s(a.connHost)},
             {"server_port", a.connPort},
             {"password", s(a.wgKey)},
             {"tls", J{{"enabled", true}, {"server_name", s(a.sni.value_or(QString()))}, {"insecure", true}}}};
  }
  // A registration without a cipher still gets a method member, holding an empty string.
  return J{{"type", s(a.type)},
           {"tag", tag},
           {"server", s(a.connHost)},
           {"server_port", a.connPort},
           {"method", s(r.node.cipher.value_or(QString()))},
           {"password", s(a.wgKey)}};
}

J outbounds(const std::vector<VpnConnectionSession>& sessions) {
  J tags = J::array();
  // Tags come from the position and not from the node, so they stay distinct even if a node occurs
  // twice; three sessions give proxy-0, proxy-1 and proxy-2.
  for (std::size_t i = 0; i < sessions.size(); ++i) tags.push_back("proxy-" + std::to_string(i));
  J out = J::array({
      J{{"type", "selector"}, {"tag", "select"}, {"outbounds", tags}, {"default", "auto"}},
      J{{"type", "dns"}, {"tag", "dns-out"}},
      J{{"type", "direct"}, {"tag", "direct"}},
      J{{"type", "direct"},
        {"tag", "direct-fragment"},
        {"tls_fragment", J{{"enabled", true}, {"size", "10-30"}, {"sleep", "2-8"}}}},
      J{{"type", "direct"}, {"tag", "bypass"}},
      J{{"type", "block"}, {"tag", "block"}},
  });
  // Sessions and tags share the index, so each node outbound bears the very tag that the selector
  // lists: sessions[1] becomes proxy-1.
  for (std::size_t i = 0; i < sessions.size(); ++i) out.push_back(nodeOutbound(sessions[i], tags[i]));
  return out;
}

}  // namespace

// This only assembles values and checks none of them. The controller address is loopback with the
// fixed LocalPorts port, and a client of that interface has to present the same controlSecret.
nlohmann::ordered_json buildEngineConfig(const std::vector<VpnConnectionSession>& sessions,
                                         const ConnectSettings& settings, const QString& controlSecret) {
  return J{
      {"log", J{{"level", "warn"}, {"output", "box.log"}, {"timestamp", true}}},
      {"dns", dns(sessions, settings)},
      {"inbounds", inbounds(settings.mixedPort)},
      {"outbounds", outbounds(sessions)},
      {"experimental", J{{"cache_file", J{{"enabled", true}, {"path", "clash.db"}}},
                         {"clash_api", J{{"external_controller", "127.0.0.1:" + std::to_string(LocalPorts::controller)},
                                         {"secret", s(controlSecret)}}}}},
  };
}

}  // namespace app
