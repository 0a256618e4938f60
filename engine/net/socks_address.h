// The SOCKS5 address form (type, address, port) used by SOCKS5,
// shadowsocks and trojan.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "net/destination.h"

namespace engine {

class socks_address {
 public:
  static void append(std::vector<std::uint8_t>& out, const destination& dst);
  // Parses from the start of data; sets used to the bytes taken. nullopt
  // when more bytes are needed; throws std::invalid_argument when malformed.
  static std::optional<destination> parse(std::span<const std::uint8_t> data, std::size_t& used);
};

}  // namespace engine
