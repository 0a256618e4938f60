/*
 * Ties each IPv6 mode to a name and a different key, which the enum_text helpers look up in either
 * direction.
 */
#pragma once

#include "proxy_core/singbox/model/enum_text.h"

namespace proxy_core {

// IPv6 handling of the engine.
enum class IPv6Mode { disable, enable, prefer, only };

}  // namespace proxy_core

template <>
struct proxy_core::EnumInfo<proxy_core::IPv6Mode> {
  using IPv6Mode = proxy_core::IPv6Mode;
  static constexpr const char* typeName = "IPv6Mode";
  // Name and key must not be mixed up: enumFromKey("prefer_ipv4") gives enable, while enumFromName
  // on that text gives nullopt.
  static constexpr std::array<EnumEntry<IPv6Mode>, 4> entries{{
      EnumEntry<IPv6Mode>{IPv6Mode::disable, "disable", "ipv4_only"},
      EnumEntry<IPv6Mode>{IPv6Mode::enable, "enable", "prefer_ipv4"},
      EnumEntry<IPv6Mode>{IPv6Mode::prefer, "prefer", "prefer_ipv6"},
      EnumEntry<IPv6Mode>{IPv6Mode::only, "only", "ipv6_only"},
  }};
};
