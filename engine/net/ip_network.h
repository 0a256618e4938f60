// An IPv4 or IPv6 network written as an address with an optional prefix.
#pragma once

#include <optional>
#include <string_view>

#include <asio/ip/address.hpp>

namespace engine {

class ip_network {
 public:
  static std::optional<ip_network> parse(std::string_view text);
  bool contains(const asio::ip::address& a) const;

  // Loopback, private, link-local, carrier-grade NAT and unique-local ranges.
  static bool is_private(const asio::ip::address& a);

 private:
  asio::ip::address base_;
  unsigned prefix_ = 0;
};

}  // namespace engine
