// The mixed inbound: SOCKS5 CONNECT, HTTP CONNECT and plain HTTP proxy
// requests on one TCP port.
#pragma once

#include <memory>
#include <string>

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>

#include "route/router.h"
#include "service/io_pool.h"

namespace engine {

class mixed_inbound {
 public:
  mixed_inbound(io_pool& pool, std::string tag, asio::ip::tcp::endpoint ep, std::shared_ptr<router> r);

  // Binds and starts accepting; throws std::runtime_error naming the address.
  void start();
  void stop();
  asio::ip::tcp::endpoint endpoint() const { return ep_; }

 private:
  asio::awaitable<void> accept_loop();

  io_pool& pool_;
  std::string tag_;
  asio::ip::tcp::endpoint ep_;
  std::shared_ptr<router> router_;
  asio::ip::tcp::acceptor acceptor_;
};

}  // namespace engine
