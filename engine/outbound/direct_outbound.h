#pragma once

#include "outbound/outbound.h"

namespace engine {

class direct_outbound final : public outbound {
 public:
  direct_outbound(std::string tag, std::string type = "direct") : outbound(std::move(tag), std::move(type)) {}
  asio::awaitable<stream_ptr> dial(const destination& dst) override;
};

}  // namespace engine
