#pragma once

#include <cstdint>
#include <vector>

#include "config/engine_config.h"
#include "outbound/aead_cipher.h"
#include "outbound/outbound.h"

namespace engine {

class shadowsocks_outbound final : public outbound {
 public:
  explicit shadowsocks_outbound(const outbound_config& c);
  asio::awaitable<stream_ptr> dial(const destination& dst) override;

 private:
  std::string server_;
  std::uint16_t port_;
  aead_cipher::method method_;
  std::vector<std::uint8_t> key_;
};

}  // namespace engine
