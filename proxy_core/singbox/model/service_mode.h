#pragma once

#include "proxy_core/singbox/model/enum_text.h"

namespace proxy_core {

// How the engine takes traffic; not sent as such (the option record carries
// three flags instead).
enum class ServiceMode { proxy, systemProxy, tun, tunService };

}  // namespace proxy_core

template <>
struct proxy_core::EnumInfo<proxy_core::ServiceMode> {
  using ServiceMode = proxy_core::ServiceMode;
  static constexpr const char* typeName = "ServiceMode";
  static constexpr std::array<EnumEntry<ServiceMode>, 4> entries{{
      EnumEntry<ServiceMode>{ServiceMode::proxy, "proxy", "proxy"},
      EnumEntry<ServiceMode>{ServiceMode::systemProxy, "systemProxy", "system-proxy"},
      EnumEntry<ServiceMode>{ServiceMode::tun, "tun", "vpn"},
      EnumEntry<ServiceMode>{ServiceMode::tunService, "tunService", "vpn-service"},
  }};
};
