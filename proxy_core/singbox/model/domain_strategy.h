#pragma once

#include "proxy_core/singbox/model/enum_text.h"

namespace proxy_core {

// Address family preference of a DNS server; auto is the engine's default
// (empty key). `auto` itself is a keyword, hence auto_.
enum class DomainStrategy { auto_, preferIpv6, preferIpv4, ipv4Only, ipv6Only };

}  // namespace proxy_core

template <>
struct proxy_core::EnumInfo<proxy_core::DomainStrategy> {
  using DomainStrategy = proxy_core::DomainStrategy;
  static constexpr const char* typeName = "DomainStrategy";
  static constexpr std::array<EnumEntry<DomainStrategy>, 5> entries{{
      EnumEntry<DomainStrategy>{DomainStrategy::auto_, "auto", ""},
      EnumEntry<DomainStrategy>{DomainStrategy::preferIpv6, "preferIpv6", "prefer_ipv6"},
      EnumEntry<DomainStrategy>{DomainStrategy::preferIpv4, "preferIpv4", "prefer_ipv4"},
      EnumEntry<DomainStrategy>{DomainStrategy::ipv4Only, "ipv4Only", "ipv4_only"},
      EnumEntry<DomainStrategy>{DomainStrategy::ipv6Only, "ipv6Only", "ipv6_only"},
  }};
};
