// The DNS inbound: UDP and TCP queries on one port, answered through the
// DNS forwarder.
#pragma once

#include <memory>
#include <string>

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/ip/udp.hpp>
#include <asio/strand.hpp>

#include "dns/dns_forwarder.h"
#include "service/io_pool.h"

namespace engine {

class dns_inbound {
 public:
  dns_inbound(io_pool& pool, std::string tag, asio::ip::address listen, std::uint16_t port,
              std::shared_ptr<dns_forwarder> forwarder);

  void start();  // throws std::runtime_error naming the address
  void stop();

 private:
  asio::awaitable<void> udp_loop();
  asio::awaitable<void> tcp_loop();
  asio::awaitable<void> tcp_session(asio::ip::tcp::socket s);

  io_pool& pool_;
  std::string tag_;
  asio::ip::address listen_;
  std::uint16_t port_;
  std::shared_ptr<dns_forwarder> forwarder_;
  asio::io_context::executor_type strand_;
  asio::ip::udp::socket udp_;
  asio::ip::tcp::acceptor tcp_;
  int udp_in_flight_ = 0;  // on strand_
};

}  // namespace engine
