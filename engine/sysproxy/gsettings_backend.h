// GNOME: org.gnome.system.proxy through the gsettings tool; values are
// GVariant texts as gsettings prints them.
#pragma once

#include "sysproxy/proxy_backend.h"

namespace engine {

class gsettings_backend final : public proxy_backend {
 public:
  static bool available();
  std::string name() const override { return "gsettings"; }
  std::optional<proxy_settings> read(const proxy_settings& keys) override;
  bool write(const proxy_settings& values) override;
  proxy_settings desired(std::uint16_t port) override;
};

}  // namespace engine
