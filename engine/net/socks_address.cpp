/*
 * Converts destinations to and from the binary address form: a type byte (1 for IPv4, 3 for a
 * domain name, 4 for IPv6), the address, then a two-byte port. parse() can be called again on a
 * growing buffer, because it changes nothing until the whole address is there.
 */
#include "net/socks_address.h"

#include <stdexcept>
#include <string>

namespace engine {

void socks_address::append(std::vector<std::uint8_t>& out, const destination& dst) {
  if (dst.ip && dst.ip->is_v4()) {
    out.push_back(1);
    auto b = dst.ip->to_v4().to_bytes();
    out.insert(out.end(), b.begin(), b.end());
  } else if (dst.ip) {
    out.push_back(4);
    auto b = dst.ip->to_v6().to_bytes();
    out.insert(out.end(), b.begin(), b.end());
  } else {
    out.push_back(3);
    std::size_t n = std::min<std::size_t>(dst.host.size(), 255);
    out.push_back(static_cast<std::uint8_t>(n));
    out.insert(out.end(), dst.host.begin(), dst.host.begin() + static_cast<std::ptrdiff_t>(n));
  }
  // The port goes high byte first: 443 is written as 0x01 0xBB.
  out.push_back(static_cast<std::uint8_t>(dst.port >> 8));
  out.push_back(static_cast<std::uint8_t>(dst.port & 0xFF));
}

std::optional<destination> socks_address::parse(std::span<const std::uint8_t> d, std::size_t& used) {
  if (d.empty()) return std::nullopt;
  std::string host;
  std::size_t p = 1;
  switch (d[0]) {
    case 1: {
      // One type byte, four address bytes and two port bytes.
      if (d.size() < 7) return std::nullopt;
      asio::ip::address_v4::bytes_type b;
      std::copy(d.begin() + 1, d.begin() + 5, b.begin());
      host = asio::ip::address_v4(b).to_string();
      p = 5;
      break;
    }
    case 3: {
      if (d.size() < 2) return std::nullopt;
      std::size_t n = d[1];
      // More input could not repair a zero length, so this throws instead of asking for more
      // bytes.
      if (n == 0) throw std::invalid_argument("empty domain name");
      // Type and length bytes, the name, and the port: a four-letter name needs 8 bytes in all.
      if (d.size() < 2 + n + 2) return std::nullopt;
      host.assign(reinterpret_cast<const char*>(d.data() + 2), n);
      p = 2 + n;
      break;
    }
    case 4: {
      if (d.size() < 19) return std::nullopt;
      asio::ip::address_v6::bytes_type b;
      std::copy(d.begin() + 1, d.begin() + 17, b.begin());
      host = asio::ip::address_v6(b).to_string();
      p = 17;
      break;
    }
    default:
      throw std::invalid_argument("unknown address type " + std::to_string(d[0]));
  }
  std::uint16_t port = static_cast<std::uint16_t>((d[p] << 8) | d[p + 1]);
  // Here p is the offset of the port, so an IPv4 address takes 5 + 2 = 7 bytes.
  used = p + 2;
  // make() lowercases names and also sets ip when a type 3 name is really address text.
  return destination::make(std::move(host), port);
}

}  // namespace engine
