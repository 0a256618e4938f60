/*
 * Defines a two-way enum and the EnumInfo specialisation that pairs each value with its texts.
 */
#pragma once

#include "proxy_core/singbox/model/enum_text.h"

namespace proxy_core {

// Which side of a warp chain carries the proxy.
enum class WarpDetourMode { proxyOverWarp, warpOverProxy };

}  // namespace proxy_core

template <>
struct proxy_core::EnumInfo<proxy_core::WarpDetourMode> {
  using WarpDetourMode = proxy_core::WarpDetourMode;
  static constexpr const char* typeName = "WarpDetourMode";
  // The two texts of a row differ, so their order matters: camel case first, snake case second.
  static constexpr std::array<EnumEntry<WarpDetourMode>, 2> entries{{
      EnumEntry<WarpDetourMode>{WarpDetourMode::proxyOverWarp, "proxyOverWarp", "proxy_over_warp"},
      EnumEntry<WarpDetourMode>{WarpDetourMode::warpOverProxy, "warpOverProxy", "warp_over_proxy"},
  }};
};
