#include "config/engine_config.h"

#include <algorithm>
#include <set>

#include <asio/ip/address.hpp>

#include "config/config_reader.h"
#include "net/url.h"

namespace engine {

namespace {

const std::set<std::string_view> kSsMethods = {"aes-128-gcm", "aes-256-gcm", "chacha20-ietf-poly1305"};

std::string idx(const std::string& base, std::size_t i) { return base + "[" + std::to_string(i) + "]"; }

void check_address(const config_reader& r, const char* key, const std::string& value) {
  asio::error_code ec;
  if (!value.empty()) {
    asio::ip::make_address(value, ec);
    if (ec) r.fail(key, "\"" + value + "\" is not an IP address");
  }
}

tls_config read_tls(const config_reader& parent) {
  tls_config t;
  const json_value* v = parent.object("tls");
  if (!v) return t;
  config_reader r(*v, parent.member_path("tls"));
  t.enabled = r.flag("enabled", false);
  t.server_name = r.text("server_name");
  t.insecure = r.flag("insecure", false);
  t.certificate_path = r.text("certificate_path");
  if (const json_value* c = r.get("certificate")) {
    if (c->is_string()) {
      t.certificate = c->as_string();
    } else {
      for (const auto& line : r.texts("certificate")) t.certificate += line + "\n";
    }
  }
  t.alpn = r.texts("alpn");
  if (const json_value* u = r.object("utls"); u && config_reader(*u, r.member_path("utls")).flag("enabled", false))
    r.fail("utls", "is not supported by this engine");
  if (const json_value* rl = r.object("reality"); rl && config_reader(*rl, r.member_path("reality")).flag("enabled", false))
    r.fail("reality", "is not supported by this engine");
  return t;
}

outbound_config read_outbound(const json_value& v, const std::string& path) {
  config_reader r(v, path);
  outbound_config o;
  o.type = r.text("type", true);
  o.tag = r.text("tag", true);
  if (!supported_outbound_type(o.type)) r.fail("type", "unsupported outbound type \"" + o.type + "\"");
  if (o.is_node()) {
    o.server = r.text("server", true);
    o.server_port = r.port("server_port", true);
  }
  if (o.type == "shadowsocks") {
    o.method = r.text("method");
    if (o.method.empty()) r.fail("method", "missing");
    if (!kSsMethods.count(o.method))
      r.fail("method", "unsupported method \"" + o.method +
                           "\" (supported: aes-128-gcm, aes-256-gcm, chacha20-ietf-poly1305)");
    o.password = r.text("password", true);
    if (const json_value* p = r.get("plugin"); p && p->is_string() && !p->as_string().empty())
      r.fail("plugin", "plugins are not supported by this engine");
    std::string network = r.text("network");
    if (!network.empty() && network != "tcp" && network != "udp") r.fail("network", "unknown network \"" + network + "\"");
  } else if (o.type == "trojan") {
    o.password = r.text("password", true);
    o.tls = read_tls(r);
    if (!o.tls.enabled) r.fail("tls.enabled", "trojan needs TLS");
    if (const json_value* t = r.object("transport")) {
      std::string tt = config_reader(*t, r.member_path("transport")).text("type");
      if (!tt.empty()) r.fail("transport", "transport \"" + tt + "\" is not supported by this engine");
    }
  } else if (o.type == "socks") {
    o.username = r.text("username");
    o.password = r.text("password");
    std::string version = r.text("version");
    if (!version.empty() && version != "5") r.fail("version", "only SOCKS version 5 is supported");
  } else if (o.type == "http") {
    o.username = r.text("username");
    o.password = r.text("password");
    o.tls = read_tls(r);
  } else if (o.type == "selector" || o.type == "urltest") {
    o.members = r.texts("outbounds", true);
    if (o.members.empty()) r.fail("outbounds", "must list at least one outbound");
    if (o.type == "selector") o.default_member = r.text("default");
    if (o.type == "urltest") {
      o.test_url = r.text("url");
      if (!o.test_url.empty() && !url::parse(o.test_url)) r.fail("url", "\"" + o.test_url + "\" is not an http(s) URL");
      if (const json_value* iv = r.get("interval"); iv && !iv->is_null()) {
        if (!iv->is_string()) r.fail("interval", "must be a duration text such as \"3m\"");
        auto ms = parse_duration_ms(iv->as_string());
        if (!ms) r.fail("interval", "\"" + iv->as_string() + "\" is not a duration");
        o.interval_s = *ms / 1000;
      }
      o.tolerance_ms = r.integer("tolerance", 50);
    }
  } else if (o.type == "direct") {
    check_address(r, "override_address", r.text("override_address"));
  }
  return o;
}

inbound_config read_inbound(const json_value& v, const std::string& path) {
  config_reader r(v, path);
  inbound_config in;
  in.type = r.text("type", true);
  in.tag = r.text("tag");
  if (in.type != "tun" && in.type != "mixed" && in.type != "direct")
    r.fail("type", "unsupported inbound type \"" + in.type + "\"");
  if (in.type != "tun") {
    in.listen = r.text("listen");
    check_address(r, "listen", in.listen);
    in.port = r.port("listen_port", true);
  }
  return in;
}

}  // namespace

bool outbound_config::is_node() const {
  return type == "shadowsocks" || type == "trojan" || type == "socks" || type == "http";
}

bool supported_outbound_type(std::string_view type) {
  static const std::set<std::string_view> types = {"direct", "block",  "dns",   "selector", "urltest",
                                                   "shadowsocks", "trojan", "socks", "http"};
  return types.count(type) > 0;
}

std::optional<std::int64_t> parse_duration_ms(std::string_view s) {
  if (s.empty()) return std::nullopt;
  std::int64_t total = 0;
  std::size_t p = 0;
  while (p < s.size()) {
    std::size_t start = p;
    while (p < s.size() && ((s[p] >= '0' && s[p] <= '9') || s[p] == '.')) ++p;
    if (start == p) return std::nullopt;
    double n = std::stod(std::string(s.substr(start, p - start)));
    std::size_t us = p;
    while (p < s.size() && std::isalpha(static_cast<unsigned char>(s[p]))) ++p;
    std::string_view unit = s.substr(us, p - us);
    double f = 0;
    if (unit == "ms") f = 1;
    else if (unit == "s") f = 1000;
    else if (unit == "m") f = 60000;
    else if (unit == "h") f = 3600000;
    else return std::nullopt;
    total += static_cast<std::int64_t>(n * f);
  }
  return total;
}

const outbound_config* engine_config::find_outbound(std::string_view tag) const {
  for (const auto& o : outbounds)
    if (o.tag == tag) return &o;
  return nullptr;
}

const dns_server_config* engine_config::find_dns_server(std::string_view tag) const {
  for (const auto& s : dns_servers)
    if (s.tag == tag) return &s;
  return nullptr;
}

std::expected<engine_config, std::string> engine_config::parse(std::string_view text) {
  engine_config c;
  try {
    try {
      c.document = json_value::parse(text);
    } catch (const json_error& e) {
      return std::unexpected(std::string("invalid JSON: ") + e.what());
    }
    config_reader root(c.document, "");
    static const std::set<std::string_view> top = {"log",   "dns",          "ntp",          "inbounds", "outbounds",
                                                   "route", "experimental", "endpoints", "certificate"};
    for (const auto& m : c.document.as_object())
      if (!top.count(m.first)) root.fail(m.first, "unknown member");

    if (const json_value* lv = root.object("log")) {
      config_reader r(*lv, "log");
      std::string level = r.text("level");
      if (!level.empty()) {
        c.log.level = parse_log_level(level);
        if (!c.log.level) r.fail("level", "unknown level \"" + level + "\"");
      }
      c.log.output = r.text("output");
      c.log.timestamp = r.flag("timestamp", true);
      c.log.disabled = r.flag("disabled", false);
    }

    if (const auto* list = root.array("outbounds")) {
      std::set<std::string> tags;
      for (std::size_t i = 0; i < list->size(); ++i) {
        auto o = read_outbound((*list)[i], idx("outbounds", i));
        if (!tags.insert(o.tag).second) throw config_error(idx("outbounds", i) + ".tag: duplicate tag \"" + o.tag + "\"");
        c.outbounds.push_back(std::move(o));
      }
    }
    // The implicit "auto" group: referenced but not declared.
    bool auto_used = false;
    for (const auto& o : c.outbounds) {
      if (!o.is_group()) continue;
      if (o.default_member == "auto") auto_used = true;
      for (const auto& m : o.members)
        if (m == "auto") auto_used = true;
    }
    if (auto_used && !c.find_outbound("auto")) {
      outbound_config a;
      a.type = "urltest";
      a.tag = "auto";
      a.implicit = true;
      for (const auto& o : c.outbounds) {
        if (o.type != "selector") continue;
        for (const auto& m : o.members) {
          const outbound_config* t = c.find_outbound(m);
          if (t && t->is_node() && std::find(a.members.begin(), a.members.end(), m) == a.members.end())
            a.members.push_back(m);
        }
      }
      if (a.members.empty())
        for (const auto& o : c.outbounds)
          if (o.is_node()) a.members.push_back(o.tag);
      if (a.members.empty()) throw config_error("outbounds: \"auto\" is referenced but there is no node to test");
      c.outbounds.push_back(std::move(a));
    }
    for (std::size_t i = 0; i < c.outbounds.size(); ++i) {
      const auto& o = c.outbounds[i];
      if (!o.is_group() || o.implicit) continue;
      for (std::size_t j = 0; j < o.members.size(); ++j) {
        const outbound_config* t = c.find_outbound(o.members[j]);
        if (!t) throw config_error(idx(idx("outbounds", i) + ".outbounds", j) + ": unknown outbound \"" + o.members[j] + "\"");
        if (t->tag == o.tag) throw config_error(idx(idx("outbounds", i) + ".outbounds", j) + ": a group cannot contain itself");
      }
      if (!o.default_member.empty() && o.default_member != "auto" &&
          std::find(o.members.begin(), o.members.end(), o.default_member) == o.members.end())
        throw config_error(idx("outbounds", i) + ".default: \"" + o.default_member + "\" is not a member");
    }

    std::vector<std::string> referenced_sets;
    if (const json_value* dv = root.object("dns")) {
      config_reader r(*dv, "dns");
      if (const auto* servers = r.array("servers")) {
        for (std::size_t i = 0; i < servers->size(); ++i) {
          config_reader sr((*servers)[i], idx("dns.servers", i));
          dns_server_config s;
          s.tag = sr.text("tag");
          s.address = sr.text("address", true);
          s.address_resolver = sr.text("address_resolver");
          s.detour = sr.text("detour");
          if (s.tag.empty()) s.tag = "dns-" + std::to_string(i);
          if (c.find_dns_server(s.tag)) sr.fail("tag", "duplicate tag \"" + s.tag + "\"");
          if (!s.detour.empty() && !c.find_outbound(s.detour)) sr.fail("detour", "unknown outbound \"" + s.detour + "\"");
          c.dns_servers.push_back(std::move(s));
        }
        for (std::size_t i = 0; i < c.dns_servers.size(); ++i) {
          const auto& s = c.dns_servers[i];
          if (!s.address_resolver.empty() && !c.find_dns_server(s.address_resolver))
            throw config_error(idx("dns.servers", i) + ".address_resolver: unknown server \"" + s.address_resolver + "\"");
        }
      }
      if (const auto* rules = r.array("rules")) {
        for (std::size_t i = 0; i < rules->size(); ++i) {
          config_reader rr((*rules)[i], idx("dns.rules", i));
          std::string server = rr.text("server");
          if (!server.empty() && !c.find_dns_server(server)) rr.fail("server", "unknown server \"" + server + "\"");
          for (auto& name : rr.texts("rule_set")) referenced_sets.push_back(std::move(name));
        }
      }
      c.dns_final = r.text("final");
      if (!c.dns_final.empty() && !c.find_dns_server(c.dns_final)) r.fail("final", "unknown server \"" + c.dns_final + "\"");
      if (const json_value* st = r.object("static_ips")) {
        for (const auto& m : st->as_object()) {
          config_reader sr(*st, "dns.static_ips");
          for (const auto& a : sr.texts(m.first.c_str())) check_address(sr, m.first.c_str(), a);
        }
      }
    }

    if (const auto* list = root.array("inbounds")) {
      std::set<std::string> tags;
      for (std::size_t i = 0; i < list->size(); ++i) {
        auto in = read_inbound((*list)[i], idx("inbounds", i));
        if (!in.tag.empty() && !tags.insert(in.tag).second)
          throw config_error(idx("inbounds", i) + ".tag: duplicate tag \"" + in.tag + "\"");
        c.inbounds.push_back(std::move(in));
      }
    }

    std::set<std::string> declared_sets;
    if (const json_value* rv = root.object("route")) {
      config_reader r(*rv, "route");
      c.route_final = r.text("final");
      if (!c.route_final.empty() && !c.find_outbound(c.route_final))
        r.fail("final", "unknown outbound \"" + c.route_final + "\"");
      if (const auto* sets = r.array("rule_set"))
        for (std::size_t i = 0; i < sets->size(); ++i)
          declared_sets.insert(config_reader((*sets)[i], idx("route.rule_set", i)).text("tag", true));
      if (const auto* rules = r.array("rules"))
        for (std::size_t i = 0; i < rules->size(); ++i)
          for (auto& name : config_reader((*rules)[i], idx("route.rules", i)).texts("rule_set"))
            referenced_sets.push_back(std::move(name));
    }
    for (const auto& name : referenced_sets)
      if (!declared_sets.count(name) &&
          std::find(c.missing_rule_sets.begin(), c.missing_rule_sets.end(), name) == c.missing_rule_sets.end())
        c.missing_rule_sets.push_back(name);
    if (const json_value* ev = root.object("experimental")) (void)ev;  // accepted and ignored
  } catch (const config_error& e) {
    return std::unexpected(std::string(e.what()));
  }
  return c;
}

}  // namespace engine
