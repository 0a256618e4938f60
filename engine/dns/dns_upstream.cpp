/*
 * Reads a resolver address from text, finds the system's resolver, and writes an upstream back as
 * text. The host is an IP address in numeric form, so using an upstream needs no name lookup
 * first.
 */
#include "dns/dns_upstream.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>

#include <asio/ip/address.hpp>

namespace engine {

std::optional<dns_upstream> dns_upstream::parse(std::string_view t) {
  dns_upstream u;
  if (t == "local") return system();
  if (t.starts_with("udp://")) {
    t.remove_prefix(6);
  } else if (t.starts_with("tcp://")) {
    u.tcp = true;
    t.remove_prefix(6);
  } else if (t.find("://") != std::string_view::npos) {
    return std::nullopt;
  }
  if (auto slash = t.find('/'); slash != std::string_view::npos) t = t.substr(0, slash);
  std::string_view port;
  if (!t.empty() && t.front() == '[') {
    auto close = t.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    u.host = std::string(t.substr(1, close - 1));
    if (close + 1 < t.size() && t[close + 1] == ':') port = t.substr(close + 2);
  } else if (std::count(t.begin(), t.end(), ':') == 1) {
    // Exactly one colon means host and port. A bare IPv6 address has at least two, so it falls to
    // the last branch and is taken whole; giving it a port takes brackets.
    auto colon = t.find(':');
    u.host = std::string(t.substr(0, colon));
    port = t.substr(colon + 1);
  } else {
    u.host = std::string(t);
  }
  if (!port.empty()) {
    unsigned p = 0;
    auto r = std::from_chars(port.data(), port.data() + port.size(), p);
    if (r.ec != std::errc() || p == 0 || p > 65535) return std::nullopt;
    u.port = static_cast<std::uint16_t>(p);
  }
  asio::error_code ec;
  // The result is thrown away; the call only proves that host is a numeric address.
  asio::ip::make_address(u.host, ec);
  if (ec) return std::nullopt;
  return u;
}

dns_upstream dns_upstream::system() {
  std::ifstream f("/etc/resolv.conf");
  std::string line;
  while (std::getline(f, line)) {
    std::istringstream in(line);
    std::string key, value;
    in >> key >> value;
    if (key == "nameserver" && !value.empty()) {
      asio::error_code ec;
      asio::ip::make_address(value, ec);
      // The first nameserver line with a valid address wins; later ones are not read.
      if (!ec) return dns_upstream{value, 53, false};
    }
  }
  return dns_upstream{"127.0.0.53", 53, false};
}

std::string dns_upstream::text() const {
  // An IPv6 host gets brackets so that its colons stay apart from the port's.
  return std::string(tcp ? "tcp://" : "udp://") + (host.find(':') != std::string::npos ? "[" + host + "]" : host) +
         ":" + std::to_string(port);
}

}  // namespace engine
