/*
 * Lists the targets of a routing rule with their texts. A rule's JSON carries the key, the third
 * column; an absent or null "outbound" means proxy, and a text without an entry is an error.
 */
#pragma once

#include "proxy_core/singbox/model/enum_text.h"

namespace proxy_core {

// Where a routing rule sends matching traffic.
enum class RuleOutbound { proxy, bypass, block };

}  // namespace proxy_core

template <>
struct proxy_core::EnumInfo<proxy_core::RuleOutbound> {
  using RuleOutbound = proxy_core::RuleOutbound;
  static constexpr const char* typeName = "RuleOutbound";
  static constexpr std::array<EnumEntry<RuleOutbound>, 3> entries{{
      EnumEntry<RuleOutbound>{RuleOutbound::proxy, "proxy", "proxy"},
      EnumEntry<RuleOutbound>{RuleOutbound::bypass, "bypass", "bypass"},
      EnumEntry<RuleOutbound>{RuleOutbound::block, "block", "block"},
  }};
};
