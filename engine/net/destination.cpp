/*
 * Builds connection targets in one normal form, so that equal names compare equal whatever their
 * case, and prints them back as host:port.
 */
#include "net/destination.h"

#include <algorithm>

namespace engine {

destination destination::make(std::string host, std::uint16_t port) {
  destination d;
  // "[::1]" becomes "::1", since make_address does not accept the brackets.
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  asio::error_code ec;
  auto a = asio::ip::make_address(host, ec);
  if (!ec) {
    d.ip = a;
  } else {
    std::transform(host.begin(), host.end(), host.begin(), [](unsigned char c) { return std::tolower(c); });
    // Drops the root dot of a full name: "Example.COM." ends up as "example.com".
    if (!host.empty() && host.back() == '.') host.pop_back();
  }
  d.host = std::move(host);
  d.port = port;
  return d;
}

std::string destination::text() const {
  if (ip && ip->is_v6()) return "[" + host + "]:" + std::to_string(port);
  return host + ":" + std::to_string(port);
}

}  // namespace engine
