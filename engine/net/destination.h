// A connection target: a domain name or an IP address, and a port.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <asio/ip/address.hpp>

namespace engine {

struct destination {
  std::string host;                     // domain name or address text
  std::optional<asio::ip::address> ip;  // set when host is an address
  std::uint16_t port = 0;

  static destination make(std::string host, std::uint16_t port);
  std::string text() const;  // host:port, IPv6 in brackets
};

}  // namespace engine
