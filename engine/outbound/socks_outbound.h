// SOCKS5 CONNECT through an upstream proxy, with optional user and password.
#pragma once

#include "config/engine_config.h"
#include "outbound/outbound.h"

namespace engine {

class socks_outbound final : public outbound {
 public:
  explicit socks_outbound(const outbound_config& c);
  asio::awaitable<stream_ptr> dial(const destination& dst) override;

 private:
  std::string server_;
  std::uint16_t port_;
  std::string username_, password_;
};

}  // namespace engine
