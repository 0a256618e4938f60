// The few things the engine reads from a DNS message.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace engine {

class dns_message {
 public:
  // The first question's name in lower case, without the final dot.
  static std::optional<std::string> question_name(std::span<const std::uint8_t> msg);
  static std::uint16_t id(std::span<const std::uint8_t> msg) {
    return msg.size() < 2 ? 0 : static_cast<std::uint16_t>((msg[0] << 8) | msg[1]);
  }
  // A SERVFAIL answer to the query.
  static std::string servfail(std::span<const std::uint8_t> query);
};

}  // namespace engine
