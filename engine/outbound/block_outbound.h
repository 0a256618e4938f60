#pragma once

#include "outbound/outbound.h"

namespace engine {

// Refuses every connection ("block", and "dns" for stream connections).
class block_outbound final : public outbound {
 public:
  block_outbound(std::string tag, std::string type) : outbound(std::move(tag), std::move(type)) {}
  asio::awaitable<stream_ptr> dial(const destination& dst) override;
};

}  // namespace engine
