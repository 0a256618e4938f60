// One client connection of the mixed inbound, from the handshake to the end
// of the relay.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <asio/awaitable.hpp>
#include <asio/ip/tcp.hpp>

#include "net/destination.h"
#include "route/router.h"

namespace engine {

class inbound_session {
 public:
  inbound_session(asio::ip::tcp::socket s, std::shared_ptr<router> r, std::string tag);
  asio::awaitable<void> run();

 private:
  asio::awaitable<void> socks5();
  asio::awaitable<void> http();
  asio::awaitable<void> read_more();  // appends to buf_, throws at the end
  asio::awaitable<std::shared_ptr<stream>> connect(const destination& dst);

  asio::ip::tcp::socket socket_;
  std::shared_ptr<router> router_;
  std::string tag_;
  std::string peer_;
  std::vector<std::uint8_t> buf_;
  std::chrono::steady_clock::time_point deadline_;  // of the handshake
};

}  // namespace engine
