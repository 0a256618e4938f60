/*
 * Defines an enum of three network stacks and the EnumInfo specialisation that pairs each value
 * with its texts.
 */
#pragma once

#include "proxy_core/singbox/model/enum_text.h"

namespace proxy_core {

// Network stack behind the virtual interface.
enum class TunImplementation { mixed, system, gvisor };

}  // namespace proxy_core

template <>
struct proxy_core::EnumInfo<proxy_core::TunImplementation> {
  using TunImplementation = proxy_core::TunImplementation;
  static constexpr const char* typeName = "TunImplementation";
  // A new enumerator needs its own row and a larger count; a row beyond the count does not
  // compile.
  static constexpr std::array<EnumEntry<TunImplementation>, 3> entries{{
      EnumEntry<TunImplementation>{TunImplementation::mixed, "mixed", "mixed"},
      EnumEntry<TunImplementation>{TunImplementation::system, "system", "system"},
      EnumEntry<TunImplementation>{TunImplementation::gvisor, "gvisor", "gvisor"},
  }};
};
