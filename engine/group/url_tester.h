// Measures one outbound: the time from dialling through it to the status
// line of an HTTP answer from the test address, handshakes included.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include <asio/awaitable.hpp>

#include "outbound/outbound.h"

namespace engine {

class url_tester {
 public:
  // Delay in ms (at least 1), or 65535 on failure or time-out.
  static asio::awaitable<std::uint16_t> measure(std::shared_ptr<outbound> ob, std::string test_url,
                                                std::chrono::milliseconds timeout);
};

}  // namespace engine
