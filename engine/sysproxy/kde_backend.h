// KDE: "Proxy Settings" of kioslaverc through kreadconfig/kwriteconfig (5 or
// 6), then the reparse signal so that running programs pick it up.
#pragma once

#include "sysproxy/proxy_backend.h"

namespace engine {

class kde_backend final : public proxy_backend {
 public:
  static bool available();
  std::string name() const override { return "kde"; }
  std::optional<proxy_settings> read(const proxy_settings& keys) override;
  bool write(const proxy_settings& values) override;
  proxy_settings desired(std::uint16_t port) override;

 private:
  static std::string tool(const char* base);
};

}  // namespace engine
