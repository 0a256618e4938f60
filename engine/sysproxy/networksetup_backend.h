// macOS: the web, secure web and SOCKS proxies of every enabled network
// service through networksetup. A value is "Yes|server|port" or "No|...".
#pragma once

#include <vector>

#include "sysproxy/proxy_backend.h"

namespace engine {

class networksetup_backend final : public proxy_backend {
 public:
  static bool available();
  std::string name() const override { return "networksetup"; }
  std::optional<proxy_settings> read(const proxy_settings& keys) override;
  bool write(const proxy_settings& values) override;
  proxy_settings desired(std::uint16_t port) override;

 private:
  static std::vector<std::string> services();
};

}  // namespace engine
