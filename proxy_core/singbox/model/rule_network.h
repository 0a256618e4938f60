#pragma once

#include "proxy_core/singbox/model/enum_text.h"

namespace proxy_core {

// Network a routing rule applies to; tcpAndUdp is the empty key.
enum class RuleNetwork { tcpAndUdp, tcp, udp };

}  // namespace proxy_core

template <>
struct proxy_core::EnumInfo<proxy_core::RuleNetwork> {
  using RuleNetwork = proxy_core::RuleNetwork;
  static constexpr const char* typeName = "RuleNetwork";
  static constexpr std::array<EnumEntry<RuleNetwork>, 3> entries{{
      EnumEntry<RuleNetwork>{RuleNetwork::tcpAndUdp, "tcpAndUdp", ""},
      EnumEntry<RuleNetwork>{RuleNetwork::tcp, "tcp", "tcp"},
      EnumEntry<RuleNetwork>{RuleNetwork::udp, "udp", "udp"},
  }};
};
