// A resolver address as written in the options or the configuration:
// "1.1.1.1", "udp://1.1.1.1", "tcp://1.1.1.1:53", "local", ...
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct dns_upstream {
  std::string host;
  std::uint16_t port = 53;
  bool tcp = false;

  // nullopt for forms the engine cannot use directly (https://, tls://,
  // rcode://, fakeip, a name without an address).
  static std::optional<dns_upstream> parse(std::string_view text);
  // The first name server of /etc/resolv.conf, or 127.0.0.53.
  static dns_upstream system();
  std::string text() const;
};

}  // namespace engine
