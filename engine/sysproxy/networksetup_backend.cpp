/*
 * Drives the macOS networksetup tool for three proxy kinds on each enabled network service. A
 * setting is named "service|kind", as in "Wi-Fi|web", and its value packs the enabled flag, server
 * and port into one text. desired() builds the names from the service list; read() and write()
 * take them apart again and use the kinds table to pick the command for each.
 */
#include "sysproxy/networksetup_backend.h"

#include <sstream>

#include "sysproxy/command_runner.h"

namespace engine {

namespace {

struct kind_commands {
  const char* kind;
  const char* get;
  const char* set;
  const char* state;
};

constexpr kind_commands kinds[] = {
    {"web", "-getwebproxy", "-setwebproxy", "-setwebproxystate"},
    {"secureweb", "-getsecurewebproxy", "-setsecurewebproxy", "-setsecurewebproxystate"},
    {"socks", "-getsocksfirewallproxy", "-setsocksfirewallproxy", "-setsocksfirewallproxystate"},
};

// Looks at the text after the last bar, so a service name may itself contain one. The result
// points into the static table; null means no bar or an unknown kind. A non-null result therefore
// guarantees that callers can cut the service name at that bar.
const kind_commands* kind_of(const std::string& k) {
  auto bar = k.rfind('|');
  std::string kind = bar == std::string::npos ? "" : k.substr(bar + 1);
  for (const auto& c : kinds)
    if (kind == c.kind) return &c;
  return nullptr;
}

// Keeps empty parts: "No||0" gives "No", "" and "0", which write() needs to count three.
std::vector<std::string> split_bar(const std::string& v) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : v) {
    if (c == '|') {
      out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  out.push_back(cur);
  return out;
}

}  // namespace

bool networksetup_backend::available() { return command_runner::find("networksetup").has_value(); }

std::vector<std::string> networksetup_backend::services() {
  std::vector<std::string> out;
  auto r = command_runner::run({"networksetup", "-listallnetworkservices"});
  std::istringstream in(r.out);
  std::string line;
  bool first = true;
  while (std::getline(in, line)) {
    if (first) {  // "An asterisk (*) denotes that a network service is disabled."
      first = false;
      continue;
    }
    if (line.empty() || line[0] == '*') continue;
    out.push_back(line);
  }
  return out;
}

std::optional<proxy_settings> networksetup_backend::read(const proxy_settings& keys) {
  proxy_settings out;
  for (const auto& [k, unused] : keys) {
    const auto* c = kind_of(k);
    if (!c) return std::nullopt;
    auto r = command_runner::run({"networksetup", c->get, k.substr(0, k.rfind('|'))});
    if (r.status != 0) return std::nullopt;
    // These defaults stand for lines the tool does not print. Matching at the start of the line
    // keeps "Authenticated Proxy Enabled: 0" from being taken for the enabled flag.
    std::string enabled = "No", server, port = "0";
    std::istringstream in(r.out);
    std::string line;
    while (std::getline(in, line)) {
      if (line.rfind("Enabled: ", 0) == 0)
        enabled = line.substr(9);
      else if (line.rfind("Server: ", 0) == 0)
        server = line.substr(8);
      else if (line.rfind("Port: ", 0) == 0)
        port = line.substr(6);
    }
    out[k] = enabled + "|" + server + "|" + port;
  }
  return out;
}

bool networksetup_backend::write(const proxy_settings& values) {
  bool ok = true;
  for (const auto& [k, v] : values) {
    const auto* c = kind_of(k);
    if (!c) continue;
    std::string service = k.substr(0, k.rfind('|'));
    auto parts = split_bar(v);
    if (parts.size() != 3) continue;
    // With no server recorded there is nothing to set, so "No||0" just switches the proxy off.
    if (!parts[1].empty())
      ok = command_runner::run({"networksetup", c->set, service, parts[1], parts[2]}).status == 0 && ok;
    // The state comes last because setting a server also turns the proxy on; a recorded "No" must
    // undo that.
    ok = command_runner::run({"networksetup", c->state, service, parts[0] == "Yes" ? "on" : "off"}).status == 0 && ok;
  }
  return ok;
}

proxy_settings networksetup_backend::desired(std::uint16_t port) {
  proxy_settings out;
  for (const auto& s : services())
    for (const auto& c : kinds) out[s + "|" + c.kind] = "Yes|127.0.0.1|" + std::to_string(port);
  return out;
}

}  // namespace engine
