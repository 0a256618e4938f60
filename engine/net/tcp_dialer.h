// Opens TCP connections by name or address, trying each resolved address.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include <asio/awaitable.hpp>
#include <asio/ip/tcp.hpp>

namespace engine {

class tcp_dialer {
 public:
  static asio::awaitable<asio::ip::tcp::socket> dial(const std::string& host, std::uint16_t port,
                                                     std::chrono::milliseconds timeout = std::chrono::seconds(10));
};

}  // namespace engine
