// Trojan: TLS to the server (SNI from "server_name"), then the hex SHA-224
// of the password, the target and the payload.
#pragma once

#include <memory>
#include <string>

#include "config/engine_config.h"
#include "net/tls_client.h"
#include "outbound/outbound.h"

namespace engine {

class trojan_outbound final : public outbound {
 public:
  explicit trojan_outbound(const outbound_config& c);
  asio::awaitable<stream_ptr> dial(const destination& dst) override;

 private:
  std::string server_;
  std::uint16_t port_;
  std::string key_;  // hex SHA-224 of the password
  std::unique_ptr<tls_client> tls_;
};

}  // namespace engine
