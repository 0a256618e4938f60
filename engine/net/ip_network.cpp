#include "net/ip_network.h"

#include <array>
#include <charconv>
#include <string>

namespace engine {

namespace {

bool prefix_match(const unsigned char* a, const unsigned char* b, unsigned bits) {
  unsigned full = bits / 8, rest = bits % 8;
  for (unsigned i = 0; i < full; ++i)
    if (a[i] != b[i]) return false;
  // With no leftover bits, a[full] must not be read: for an IPv4 /32 it would be a fifth byte.
  if (rest) {
    unsigned char mask = static_cast<unsigned char>(0xFF << (8 - rest));
    if ((a[full] & mask) != (b[full] & mask)) return false;
  }
  return true;
}

}  // namespace

std::optional<ip_network> ip_network::parse(std::string_view text) {
  std::string addr(text);
  std::optional<unsigned> prefix;
  if (auto slash = text.find('/'); slash != std::string_view::npos) {
    addr = std::string(text.substr(0, slash));
    unsigned p = 0;
    auto rest = text.substr(slash + 1);
    auto r = std::from_chars(rest.data(), rest.data() + rest.size(), p);
    // The prefix must be digits to the very end, so "/", "/8x" and "/-1" are all rejected.
    if (r.ec != std::errc() || r.ptr != rest.data() + rest.size()) return std::nullopt;
    prefix = p;
  }
  asio::error_code ec;
  auto a = asio::ip::make_address(addr, ec);
  if (ec) return std::nullopt;
  unsigned max = a.is_v4() ? 32 : 128;
  if (prefix && *prefix > max) return std::nullopt;
  ip_network n;
  n.base_ = a;
  // Without a slash the network is a single address, /32 or /128.
  n.prefix_ = prefix.value_or(max);
  return n;
}

bool ip_network::contains(const asio::ip::address& a) const {
  asio::ip::address x = a;
  if (x.is_v6() && x.to_v6().is_v4_mapped() && base_.is_v4())
    x = asio::ip::make_address_v4(asio::ip::v4_mapped, x.to_v6());
  if (x.is_v4() != base_.is_v4()) return false;
  if (x.is_v4()) {
    auto l = x.to_v4().to_bytes(), r = base_.to_v4().to_bytes();
    return prefix_match(l.data(), r.data(), prefix_);
  }
  auto l = x.to_v6().to_bytes(), r = base_.to_v6().to_bytes();
  return prefix_match(l.data(), r.data(), prefix_);
}

bool ip_network::is_private(const asio::ip::address& a) {
  static const std::array<const char*, 12> ranges = {
      "127.0.0.0/8", "10.0.0.0/8", "172.16.0.0/12", "192.168.0.0/16", "169.254.0.0/16", "100.64.0.0/10",
      "0.0.0.0/8",   "::1/128",    "fc00::/7",      "fe80::/10",      "::/128",         "255.255.255.255/32"};
  // Parsed once, on the first call. The result of parse() is dereferenced unchecked, so each entry
  // in the table must be valid.
  static const auto nets = [] {
    std::array<ip_network, 12> out;
    for (std::size_t i = 0; i < ranges.size(); ++i) out[i] = *parse(ranges[i]);
    return out;
  }();
  for (const auto& n : nets)
    if (n.contains(a)) return true;
  return false;
}

}  // namespace engine
