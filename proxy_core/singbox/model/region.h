/*
 * Lists the region choices with their texts. The option record holds its region as plain text,
 * "other" by default, so the type of that field does not confine it to these five values.
 */
#pragma once

#include "proxy_core/singbox/model/enum_text.h"

namespace proxy_core {

// The proxy core's region option (unrelated to the app's Region).
enum class Region { ir, cn, ru, af, other };

}  // namespace proxy_core

template <>
struct proxy_core::EnumInfo<proxy_core::Region> {
  using Region = proxy_core::Region;
  static constexpr const char* typeName = "Region";
  static constexpr std::array<EnumEntry<Region>, 5> entries{{
      EnumEntry<Region>{Region::ir, "ir", "ir"},
      EnumEntry<Region>{Region::cn, "cn", "cn"},
      EnumEntry<Region>{Region::ru, "ru", "ru"},
      EnumEntry<Region>{Region::af, "af", "af"},
      EnumEntry<Region>{Region::other, "other", "other"},
  }};
};
