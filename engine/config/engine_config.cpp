/*
 * Turns configuration text into a checked engine_config, or into an error text naming the
 * offending member. Outbounds are read first, then their group members are resolved to indices,
 * the implicit "auto" group is added and the group graph is checked. DNS, inbounds and route
 * follow, since DNS and route look up outbounds by tag. Helpers report problems by throwing
 * config_error, which engine_config::parse catches and returns as text.
 */
#include "config/engine_config.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <set>
#include <unordered_set>

#include <asio/ip/address.hpp>

#include "base/text_escape.h"
#include "config/config_reader.h"
#include "net/url.h"

namespace engine {

namespace {

const std::set<std::string_view> kSsMethods = {"aes-128-gcm", "aes-256-gcm", "chacha20-ietf-poly1305"};

// Both bounds are inclusive: "1s" and "24h" pass, "999ms" does not.
constexpr std::chrono::milliseconds kMinInterval = std::chrono::seconds(1);
constexpr std::chrono::milliseconds kMaxInterval = std::chrono::hours(24);

// Calls nest to build deeper paths: idx(idx("outbounds", 2) + ".outbounds", 0) gives
// "outbounds[2].outbounds[0]".
std::string idx(const std::string& base, std::size_t i) { return base + "[" + std::to_string(i) + "]"; }

// An empty value passes, so optional members can be handed over unchecked. The error_code overload
// keeps asio from throwing, and the failure is reported with the member's path instead.
void check_address(const config_reader& r, const char* key, const std::string& value) {
  asio::error_code ec;
  if (!value.empty()) {
    asio::ip::make_address(value, ec);
    if (ec) r.fail(key, quote_value(value) + " is not an IP address");
  }
}

tls_config read_tls(const config_reader& parent) {
  tls_config t;
  const json_value* v = parent.object("tls");
  // An absent or null "tls" leaves the defaults; whether TLS is required is the caller's decision.
  if (!v) return t;
  config_reader r(*v, parent.member_path("tls"));
  t.enabled = r.flag("enabled", false);
  t.server_name = r.text("server_name");
  t.insecure = r.flag("insecure", false);
  t.certificate_path = r.text("certificate_path");
  // A string is taken as it stands, while an array is joined with a newline after each entry:
  // ["A", "B"] becomes "A\nB\n". Other kinds fail in texts, apart from null, which adds nothing.
  if (const json_value* c = r.get("certificate")) {
    if (c->is_string()) {
      t.certificate = c->as_string();
    } else {
      for (const auto& line : r.texts("certificate")) t.certificate += line + "\n";
    }
  }
  t.alpn = r.texts("alpn");
  // Just an enabled block is refused, so a configuration that carries "utls" switched off still
  // loads.
  if (const json_value* u = r.object("utls"); u && config_reader(*u, r.member_path("utls")).flag("enabled", false))
    r.fail("utls", "is not supported by this engine");
  if (const json_value* rl = r.object("reality");
      rl && config_reader(*rl, r.member_path("reality")).flag("enabled", false))
    r.fail("reality", "is not supported by this engine");
  return t;
}

outbound_config read_outbound(const json_value& v, const std::string& path) {
  config_reader r(v, path);
  outbound_config o;
  o.type = r.text("type", true);
  o.tag = r.text("tag", true);
  if (!supported_outbound_type(o.type)) r.fail("type", "unsupported outbound type " + quote_value(o.type));
  // Server and port are common to the node types and are read before the branches for each type.
  if (o.is_node()) {
    o.server = r.text("server", true);
    o.server_port = r.port("server_port", true);
  }
  if (o.type == "shadowsocks") {
    o.method = r.text("method");
    // Tested apart from the method set so that an absent method reads as missing, not as an
    // unsupported "".
    if (o.method.empty()) r.fail("method", "missing");
    if (!kSsMethods.count(o.method))
      r.fail("method",
             "unsupported method \"" + o.method + "\" (supported: aes-128-gcm, aes-256-gcm, chacha20-ietf-poly1305)");
    o.password = r.text("password", true);
    if (const json_value* p = r.get("plugin"); p && p->is_string() && !p->as_string().empty())
      r.fail("plugin", "plugins are not supported by this engine");
    std::string network = r.text("network");
    if (!network.empty() && network != "tcp" && network != "udp")
      r.fail("network", "unknown network " + quote_value(network));
  } else if (o.type == "trojan") {
    o.password = r.text("password", true);
    o.tls = read_tls(r);
    if (!o.tls.enabled) r.fail("tls.enabled", "trojan needs TLS");
    // A transport object with an absent or empty type is accepted as no transport.
    if (const json_value* t = r.object("transport")) {
      std::string tt = config_reader(*t, r.member_path("transport")).text("type");
      if (!tt.empty()) r.fail("transport", "transport " + quote_value(tt) + " is not supported by this engine");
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
    // texts accepts an empty array even when required, so emptiness is refused here.
    if (o.members.empty()) r.fail("outbounds", "must list at least one outbound");
    if (o.type == "selector") o.default_member = r.text("default");
    if (o.type == "urltest") {
      o.test_url = r.text("url");
      if (!o.test_url.empty() && !url::parse(o.test_url))
        r.fail("url", quote_value(o.test_url) + " is not an http(s) URL");
      // Read through get rather than text, which would return "" for both an absent interval and
      // an empty one. Here the empty string goes on to the duration parser and is refused.
      if (const json_value* iv = r.get("interval"); iv && !iv->is_null()) {
        if (!iv->is_string()) r.fail("interval", "must be a duration text such as \"3m\"");
        auto ms = parse_duration_ms(iv->as_string());
        if (!ms) r.fail("interval", quote_value(iv->as_string()) + " is not a duration (such as \"3m\" or \"1h30m\")");
        if (*ms < kMinInterval.count() || *ms > kMaxInterval.count())
          r.fail("interval", quote_value(iv->as_string()) + " is out of range (1s to 24h)");
        // The range was checked in milliseconds, so this division yields at least 1; "1500ms"
        // becomes 1 second.
        o.interval_s = *ms / 1000;
      }
      o.tolerance_ms = r.integer("tolerance", 50);
      if (o.tolerance_ms < 0 || o.tolerance_ms > 65535)
        r.fail("tolerance", std::to_string(o.tolerance_ms) + " is out of range (0 to 65535 ms)");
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
    r.fail("type", "unsupported inbound type " + quote_value(in.type));
  // A tun inbound has no listening socket settings to read; the other types must give a port,
  // while the listen address may be left out.
  if (in.type != "tun") {
    in.listen = r.text("listen");
    check_address(r, "listen", in.listen);
    in.port = r.port("listen_port", true);
  }
  return in;
}

// The "auto" group that a selector names without declaring it: a urltest
// over the selectors' nodes (or every node). Members are resolved already.
void add_implicit_auto(engine_config& c) {
  // A mention counts whether it is a group's default or one of its members.
  bool used = false;
  for (const auto& o : c.outbounds) {
    if (!o.is_group()) continue;
    if (o.default_member == "auto") used = true;
    for (const auto& m : o.members)
      if (m == "auto") used = true;
  }
  // A declared "auto" takes precedence, whatever its type.
  if (!used || c.find_outbound("auto")) return;
  outbound_config a;
  a.type = "urltest";
  a.tag = "auto";
  a.implicit = true;
  // Indexed by outbound, so a node listed by several selectors is added once, at its first
  // appearance.
  std::vector<char> taken(c.outbounds.size());
  for (const auto& o : c.outbounds) {
    if (o.type != "selector") continue;
    for (std::size_t id : o.member_ids) {
      // The bound test must come first: an undeclared "auto" still has its placeholder index here,
      // which lies past the end of the vector. Nested groups are skipped, not expanded.
      if (id >= c.outbounds.size() || !c.outbounds[id].is_node() || taken[id]) continue;
      taken[id] = 1;
      a.members.push_back(c.outbounds[id].tag);
      a.member_ids.push_back(id);
    }
  }
  // No selector lists a node directly, so all nodes become members, in document order.
  if (a.members.empty())
    for (std::size_t id = 0; id < c.outbounds.size(); ++id)
      if (c.outbounds[id].is_node()) {
        a.members.push_back(c.outbounds[id].tag);
        a.member_ids.push_back(id);
      }
  if (a.members.empty()) throw config_error("outbounds: \"auto\" is referenced but there is no node to test");
  // Appended at the end, which leaves the indices already stored in member_ids correct.
  c.add_outbound(std::move(a));
}

// Groups may contain groups, but never in a cycle and never deeper than a
// few levels: every connection and every delay walks these chains.
constexpr std::size_t kMaxGroupDepth = 32;

// Walks the groups depth first with its own stack, so deep nesting in the input does not deepen
// the call stack. depth[i] is the longest chain of groups starting at i, counting i itself.
// Placeholder indices must be replaced and auto_first set before this runs, because edges_of uses
// both.
void check_group_graph(const engine_config& c) {
  struct edge {
    std::size_t to;
    std::string path;  // where the reference is written
  };
  const std::size_t n = c.outbounds.size();
  auto edges_of = [&](std::size_t i) {
    std::vector<edge> out;
    const auto& o = c.outbounds[i];
    std::string base = o.implicit ? std::string("outbounds (the implicit \"auto\")") : idx("outbounds", i);
    bool auto_listed = false;
    for (std::size_t j = 0; j < o.member_ids.size(); ++j) {
      const auto& t = c.outbounds[o.member_ids[j]];
      if (t.tag == "auto") auto_listed = true;
      if (t.is_group()) out.push_back({o.member_ids[j], idx(base + ".outbounds", j)});
    }
    // effective_members puts "auto" first even when the selector names it just as its default, so
    // that reference needs an edge too. auto_first implies that the group exists, so the lookup is
    // not null.
    if (o.auto_first && !auto_listed)
      out.push_back({static_cast<std::size_t>(c.find_outbound("auto") - c.outbounds.data()), base + ".default"});
    return out;
  };
  // open marks a group on the current stack and done one whose depth is final.
  enum : std::uint8_t { unseen, open, done };
  std::vector<std::uint8_t> state(n, unseen);
  std::vector<std::size_t> depth(n, 1);
  struct frame {
    std::size_t node;
    std::vector<edge> edges;
    std::size_t next = 0;
  };
  for (std::size_t root = 0; root < n; ++root) {
    if (!c.outbounds[root].is_group() || state[root] != unseen) continue;
    std::vector<frame> stack;
    stack.push_back({root, edges_of(root)});
    state[root] = open;
    while (!stack.empty()) {
      frame& f = stack.back();
      // With its edges used up, the group's depth is final and is folded into its parent. For A ->
      // B -> C, C has depth 1, B gets 2 and A gets 3.
      if (f.next == f.edges.size()) {
        state[f.node] = done;
        std::size_t d = depth[f.node];
        stack.pop_back();
        if (!stack.empty()) {
          std::size_t parent = stack.back().node;
          depth[parent] = std::max(depth[parent], d + 1);
          // The parent's next has already moved on, so the edge that led here is the one at next -
          // 1.
          if (depth[parent] > kMaxGroupDepth)
            throw config_error(stack.back().edges[stack.back().next - 1].path + ": groups nest more than " +
                               std::to_string(kMaxGroupDepth) + " deep");
        }
        continue;
      }
      const edge& e = f.edges[f.next++];
      // The target is still on the stack, so this edge closes a cycle.
      if (state[e.to] == open) {
        std::string cycle;
        bool in = false;
        // Starts the text at the repeated group and leaves out those leading to it: stack A, B, C
        // with an edge back to B reads "B" -> "C" -> "B".
        for (const auto& s : stack) {
          in = in || s.node == e.to;
          if (in) cycle += quote_value(c.outbounds[s.node].tag) + " -> ";
        }
        cycle += quote_value(c.outbounds[e.to].tag);
        throw config_error(e.path + ": groups refer to each other in a cycle: " + cycle);
      }
      // A group reached by several routes is expanded once, and its stored depth is reused. A
      // chain of 32 groups passes and one of 33 fails.
      if (state[e.to] == done) {
        depth[f.node] = std::max(depth[f.node], depth[e.to] + 1);
        if (depth[f.node] > kMaxGroupDepth)
          throw config_error(e.path + ": groups nest more than " + std::to_string(kMaxGroupDepth) + " deep");
        continue;
      }
      state[e.to] = open;
      // The push may reallocate the stack and invalidate f, so neither f nor e is used after it.
      stack.push_back({e.to, edges_of(e.to)});
    }
  }
}

}  // namespace

// Nodes are the types that read_outbound requires a server and port for, and the ones an implicit
// "auto" may test.
bool outbound_config::is_node() const {
  return type == "shadowsocks" || type == "trojan" || type == "socks" || type == "http";
}

bool supported_outbound_type(std::string_view type) {
  static const std::set<std::string_view> types = {"direct",      "block",  "dns",   "selector", "urltest",
                                                   "shadowsocks", "trojan", "socks", "http"};
  return types.count(type) > 0;
}

std::optional<std::int64_t> parse_duration_ms(std::string_view s) {
  // Go's duration form without a sign: one or more of a decimal number and
  // a unit. Anything past a century counts as that (callers check ranges).
  constexpr double kCap = 100.0 * 365 * 24 * 3600 * 1000;
  if (s.empty()) return std::nullopt;
  double total = 0;
  std::size_t p = 0;
  while (p < s.size()) {
    double n = 0;
    std::size_t digits = 0;
    // The cap keeps n finite however many digits are given.
    for (; p < s.size() && s[p] >= '0' && s[p] <= '9'; ++p, ++digits) n = std::min(n * 10 + (s[p] - '0'), 1e300);
    if (p < s.size() && s[p] == '.') {
      double scale = 0.1;
      // In "1.5h" the fraction adds 5 * 0.1 to 1, and the unit then makes it 5400000 ms.
      for (++p; p < s.size() && s[p] >= '0' && s[p] <= '9'; ++p, ++digits, scale /= 10) n += (s[p] - '0') * scale;
    }
    // Digits on both sides of the point are counted together, so ".5s" and "5.s" pass but ".s"
    // does not. A leading sign also ends here.
    if (digits == 0) return std::nullopt;
    // The unit runs up to the next digit or point, which splits "1h30m" into 3600000 + 1800000 ms.
    // A bare "90" has an empty unit and is refused, as is "1 h", whose unit includes the space.
    std::size_t us = p;
    while (p < s.size() && !(s[p] >= '0' && s[p] <= '9') && s[p] != '.') ++p;
    std::string_view unit = s.substr(us, p - us);
    double f = 0;
    if (unit == "ns")
      f = 1e-6;
    else if (unit == "us" || unit == "\u00b5s" || unit == "\u03bcs")
      f = 1e-3;
    else if (unit == "ms")
      f = 1;
    else if (unit == "s")
      f = 1000;
    else if (unit == "m")
      f = 60000;
    else if (unit == "h")
      f = 3600000;
    else
      return std::nullopt;
    // Capping after each part keeps the sum within the range of the integer cast below.
    total = std::min(total + n * f, kCap);
  }
  // A fraction of a millisecond is dropped: "1500us" gives 1.
  return static_cast<std::int64_t>(total);
}

std::vector<std::string> outbound_config::effective_members() const {
  if (!auto_first) return members;
  std::vector<std::string> out{"auto"};
  // Any listed "auto" is skipped because it already leads: {"a", "auto", "b"} becomes {"auto",
  // "a", "b"}. member_ids keeps the written order, so its positions need not match this list.
  for (const auto& m : members)
    if (m != "auto") out.push_back(m);
  return out;
}

// The result points into outbounds, so adding an outbound may invalidate it; an unknown tag gives
// null.
const outbound_config* engine_config::find_outbound(std::string_view tag) const {
  auto it = outbound_index_.find(tag);
  return it == outbound_index_.end() ? nullptr : &outbounds[it->second];
}

const dns_server_config* engine_config::find_dns_server(std::string_view tag) const {
  auto it = dns_index_.find(tag);
  return it == dns_index_.end() ? nullptr : &dns_servers[it->second];
}

void engine_config::add_outbound(outbound_config o) {
  // The tag is indexed before o is moved from. emplace keeps an existing entry, so the caller must
  // make sure that the tag is new.
  outbound_index_.emplace(o.tag, outbounds.size());
  outbounds.push_back(std::move(o));
}

std::expected<engine_config, std::string> engine_config::parse(std::string_view text) {
  engine_config c;
  try {
    try {
      // The document is kept in c because the readers below hold references into it.
      c.document = json_value::parse(text);
    } catch (const json_error& e) {
      return std::unexpected(std::string("invalid JSON: ") + e.what());
    }
    config_reader root(c.document, "");
    static const std::set<std::string_view> top = {"log",   "dns",          "ntp",       "inbounds",   "outbounds",
                                                   "route", "experimental", "endpoints", "certificate"};
    // Unknown names are refused at this level; inside the sections they are not looked for.
    for (const auto& m : c.document.as_object())
      if (!top.count(m.first)) root.fail(escaped_prefix(m.first, 64), "unknown member");

    if (const json_value* lv = root.object("log")) {
      config_reader r(*lv, "log");
      std::string level = r.text("level");
      // Without a level c.log.level is left as it was, which keeps "not given" apart from a chosen
      // level.
      if (!level.empty()) {
        c.log.level = parse_log_level(level);
        if (!c.log.level) r.fail("level", "unknown level " + quote_value(level));
      }
      c.log.output = r.text("output");
      c.log.timestamp = r.flag("timestamp", true);
      c.log.disabled = r.flag("disabled", false);
    }

    if (const auto* list = root.array("outbounds")) {
      // The extra place is for the implicit "auto" group.
      c.outbounds.reserve(list->size() + 1);
      c.outbound_index_.reserve(list->size() + 1);
      for (std::size_t i = 0; i < list->size(); ++i) {
        auto o = read_outbound((*list)[i], idx("outbounds", i));
        // The index stored is the position that the push_back below fills, so nothing may be added
        // in between.
        if (!c.outbound_index_.emplace(o.tag, c.outbounds.size()).second)
          throw config_error(idx("outbounds", i) + ".tag: duplicate tag " + quote_value(o.tag));
        c.outbounds.push_back(std::move(o));
      }
    }
    // Members resolved once; an undeclared "auto" is filled in below.
    constexpr std::size_t kUndeclaredAuto = static_cast<std::size_t>(-1);
    const bool auto_declared = c.find_outbound("auto") != nullptr;
    // A separate pass, because a group may list an outbound declared further down.
    for (std::size_t i = 0; i < c.outbounds.size(); ++i) {
      auto& o = c.outbounds[i];
      if (!o.is_group()) continue;
      o.member_ids.reserve(o.members.size());
      for (std::size_t j = 0; j < o.members.size(); ++j) {
        const outbound_config* t = c.find_outbound(o.members[j]);
        if (!t && !auto_declared && o.members[j] == "auto") {
          o.member_ids.push_back(kUndeclaredAuto);
          continue;
        }
        if (!t)
          throw config_error(idx(idx("outbounds", i) + ".outbounds", j) + ": unknown outbound " +
                             quote_value(o.members[j]));
        // Direct self-reference is caught here with a plain message; longer cycles are left to
        // check_group_graph.
        if (t == &o) throw config_error(idx(idx("outbounds", i) + ".outbounds", j) + ": a group cannot contain itself");
        o.member_ids.push_back(static_cast<std::size_t>(t - c.outbounds.data()));
      }
      // "auto" may be the default without being listed, since auto_first puts it in front later.
      if (!o.default_member.empty() && o.default_member != "auto" &&
          std::find(o.members.begin(), o.members.end(), o.default_member) == o.members.end())
        throw config_error(idx("outbounds", i) + ".default: " + quote_value(o.default_member) + " is not a member");
    }
    add_implicit_auto(c);
    // Null when no group mentions "auto". In that case no placeholder was stored either, so the
    // subtraction below is not reached with a null pointer.
    const outbound_config* auto_group = c.find_outbound("auto");
    for (auto& o : c.outbounds) {
      // The implicit group was built from resolved indices and holds no placeholder.
      if (!o.is_group() || o.implicit) continue;
      bool lists_auto = false;
      for (auto& id : o.member_ids) {
        if (id == kUndeclaredAuto) id = static_cast<std::size_t>(auto_group - c.outbounds.data());
        if (c.outbounds[id].tag == "auto") lists_auto = true;
      }
      // A selector that lists "auto" or has it as default offers it first; a selector itself
      // tagged "auto" is left out, as it would otherwise lead to itself.
      o.auto_first =
          o.type == "selector" && o.tag != "auto" && auto_group && (o.default_member == "auto" || lists_auto);
    }
    check_group_graph(c);

    // Collected from DNS and route rules, and compared after the route section has declared its
    // sets.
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
          // The generated tag shares the index with written ones: an untagged third server becomes
          // "dns-2" and clashes with another of that name.
          if (s.tag.empty()) s.tag = "dns-" + std::to_string(i);
          if (!s.detour.empty() && !c.find_outbound(s.detour))
            sr.fail("detour", "unknown outbound " + quote_value(s.detour));
          if (!c.dns_index_.emplace(s.tag, c.dns_servers.size()).second)
            sr.fail("tag", "duplicate tag " + quote_value(s.tag));
          c.dns_servers.push_back(std::move(s));
        }
        // Runs after the servers are all indexed, so a resolver may be declared later than its
        // user.
        for (std::size_t i = 0; i < c.dns_servers.size(); ++i) {
          const auto& s = c.dns_servers[i];
          if (!s.address_resolver.empty() && !c.find_dns_server(s.address_resolver))
            throw config_error(idx("dns.servers", i) + ".address_resolver: unknown server " +
                               quote_value(s.address_resolver));
        }
      }
      if (const auto* rules = r.array("rules")) {
        for (std::size_t i = 0; i < rules->size(); ++i) {
          config_reader rr((*rules)[i], idx("dns.rules", i));
          std::string server = rr.text("server");
          if (!server.empty() && !c.find_dns_server(server)) rr.fail("server", "unknown server " + quote_value(server));
          for (auto& name : rr.texts("rule_set")) referenced_sets.push_back(std::move(name));
        }
      }
      c.dns_final = r.text("final");
      if (!c.dns_final.empty() && !c.find_dns_server(c.dns_final))
        r.fail("final", "unknown server " + quote_value(c.dns_final));
      if (const json_value* st = r.object("static_ips")) {
        // The addresses are checked here and stay in c.document; a null entry passes as having
        // none.
        for (const auto& m : st->as_object()) {
          std::string path = "dns.static_ips." + escaped_prefix(m.first, 64);
          // bad throws, so the checks that call it do not continue with a wrong value.
          auto bad = [&](const std::string& why) { throw config_error(path + ": " + why); };
          auto check = [&](const json_value& a) {
            if (!a.is_string()) bad("must be a string or an array of strings");
            asio::error_code ec;
            asio::ip::make_address(a.as_string(), ec);
            if (ec) bad(quote_value(a.as_string()) + " is not an IP address");
          };
          if (m.second.is_array()) {
            for (const auto& a : m.second.as_array()) check(a);
          } else if (!m.second.is_null()) {
            check(m.second);
          }
        }
      }
    }

    if (const auto* list = root.array("inbounds")) {
      std::set<std::string> tags;
      for (std::size_t i = 0; i < list->size(); ++i) {
        auto in = read_inbound((*list)[i], idx("inbounds", i));
        // Tags are optional for inbounds, and untagged ones do not count as duplicates.
        if (!in.tag.empty() && !tags.insert(in.tag).second)
          throw config_error(idx("inbounds", i) + ".tag: duplicate tag " + quote_value(in.tag));
        c.inbounds.push_back(std::move(in));
      }
    }

    std::set<std::string> declared_sets;
    if (const json_value* rv = root.object("route")) {
      config_reader r(*rv, "route");
      c.route_final = r.text("final");
      if (!c.route_final.empty() && !c.find_outbound(c.route_final))
        r.fail("final", "unknown outbound " + quote_value(c.route_final));
      if (const auto* sets = r.array("rule_set"))
        for (std::size_t i = 0; i < sets->size(); ++i)
          declared_sets.insert(config_reader((*sets)[i], idx("route.rule_set", i)).text("tag", true));
      if (const auto* rules = r.array("rules"))
        for (std::size_t i = 0; i < rules->size(); ++i)
          for (auto& name : config_reader((*rules)[i], idx("route.rules", i)).texts("rule_set"))
            referenced_sets.push_back(std::move(name));
    }
    // An undeclared rule set is not an error: its name is recorded once, in order of first
    // reference.
    for (const auto& name : referenced_sets)
      if (!declared_sets.count(name) &&
          std::find(c.missing_rule_sets.begin(), c.missing_rule_sets.end(), name) == c.missing_rule_sets.end())
        c.missing_rule_sets.push_back(name);
    // object still refuses a value that is neither null nor an object.
    if (const json_value* ev = root.object("experimental")) (void)ev;  // accepted and ignored
  } catch (const config_error& e) {
    return std::unexpected(std::string(e.what()));
  } catch (const std::bad_alloc&) {
    return std::unexpected(std::string("the configuration is too large"));
  } catch (const std::exception& e) {
    return std::unexpected(std::string("cannot be read: ") + e.what());
  }
  // Group members are stored as indices, not pointers, so they stay correct when c moves into the
  // result.
  return c;
}

}  // namespace engine
