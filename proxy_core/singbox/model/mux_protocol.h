/*
 * Pairs each multiplexing protocol with one text as both name and key, so enumFromName and
 * enumFromKey accept the same input. Matching is case-sensitive: "smux" is found, "Smux" gives
 * nullopt.
 */
#pragma once

#include "proxy_core/singbox/model/enum_text.h"

namespace proxy_core {

// Multiplexing protocol of outbound connections.
enum class MuxProtocol { h2mux, smux, yamux };

}  // namespace proxy_core

template <>
struct proxy_core::EnumInfo<proxy_core::MuxProtocol> {
  using MuxProtocol = proxy_core::MuxProtocol;
  static constexpr const char* typeName = "MuxProtocol";
  static constexpr std::array<EnumEntry<MuxProtocol>, 3> entries{{
      EnumEntry<MuxProtocol>{MuxProtocol::h2mux, "h2mux", "h2mux"},
      EnumEntry<MuxProtocol>{MuxProtocol::smux, "smux", "smux"},
      EnumEntry<MuxProtocol>{MuxProtocol::yamux, "yamux", "yamux"},
  }};
};
