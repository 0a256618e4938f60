// HTTP CONNECT through an upstream proxy, optional Basic credentials and TLS.
#pragma once

#include <memory>

#include "config/engine_config.h"
#include "net/tls_client.h"
#include "outbound/outbound.h"

namespace engine {

class http_outbound final : public outbound {
 public:
  explicit http_outbound(const outbound_config& c);
  asio::awaitable<stream_ptr> dial(const destination& dst) override;

 private:
  std::string server_;
  std::uint16_t port_;
  std::string credentials_;  // base64 of user:password, or empty
  std::unique_ptr<tls_client> tls_;
};

}  // namespace engine
