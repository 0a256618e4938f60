/*
 * Lists the outbound kinds and the table that ties each one to its text. Group and member parsing
 * lower-cases the incoming type, looks it up by name here and falls back to unknown when nothing
 * matches, so an unfamiliar type does not make a whole message fail. The same names are written
 * back when a group or member is turned into JSON.
 */
#pragma once

#include "proxy_core/singbox/model/enum_text.h"

namespace proxy_core {

// Outbound type named in group messages; unknown for anything else.
enum class ProxyType {
  direct,
  block,
  dns,
  socks,
  http,
  shadowsocks,
  vmess,
  trojan,
  naive,
  wireguard,
  hysteria,
  tor,
  ssh,
  shadowtls,
  shadowsocksr,
  vless,
  tuic,
  hysteria2,
  selector,
  urltest,
  warp,
  // Also the starting type of a group or member record, and the result for a missing or null type.
  unknown
};

}  // namespace proxy_core

template <>
struct proxy_core::EnumInfo<proxy_core::ProxyType> {
  using ProxyType = proxy_core::ProxyType;
  static constexpr const char* typeName = "ProxyType";
  // The stated size has to grow with an added enumerator: a 23rd entry in an array of 22 does not
  // compile. Names stay in lower case because the parser turns "VLESS" into "vless" before the
  // lookup.
  static constexpr std::array<EnumEntry<ProxyType>, 22> entries{{
      EnumEntry<ProxyType>{ProxyType::direct, "direct", "direct"},
      EnumEntry<ProxyType>{ProxyType::block, "block", "block"},
      EnumEntry<ProxyType>{ProxyType::dns, "dns", "dns"},
      EnumEntry<ProxyType>{ProxyType::socks, "socks", "socks"},
      EnumEntry<ProxyType>{ProxyType::http, "http", "http"},
      EnumEntry<ProxyType>{ProxyType::shadowsocks, "shadowsocks", "shadowsocks"},
      EnumEntry<ProxyType>{ProxyType::vmess, "vmess", "vmess"},
      EnumEntry<ProxyType>{ProxyType::trojan, "trojan", "trojan"},
      EnumEntry<ProxyType>{ProxyType::naive, "naive", "naive"},
      EnumEntry<ProxyType>{ProxyType::wireguard, "wireguard", "wireguard"},
      EnumEntry<ProxyType>{ProxyType::hysteria, "hysteria", "hysteria"},
      EnumEntry<ProxyType>{ProxyType::tor, "tor", "tor"},
      EnumEntry<ProxyType>{ProxyType::ssh, "ssh", "ssh"},
      EnumEntry<ProxyType>{ProxyType::shadowtls, "shadowtls", "shadowtls"},
      EnumEntry<ProxyType>{ProxyType::shadowsocksr, "shadowsocksr", "shadowsocksr"},
      EnumEntry<ProxyType>{ProxyType::vless, "vless", "vless"},
      EnumEntry<ProxyType>{ProxyType::tuic, "tuic", "tuic"},
      EnumEntry<ProxyType>{ProxyType::hysteria2, "hysteria2", "hysteria2"},
      EnumEntry<ProxyType>{ProxyType::selector, "selector", "selector"},
      EnumEntry<ProxyType>{ProxyType::urltest, "urltest", "urltest"},
      EnumEntry<ProxyType>{ProxyType::warp, "warp", "warp"},
      EnumEntry<ProxyType>{ProxyType::unknown, "unknown", "unknown"},
  }};
};
