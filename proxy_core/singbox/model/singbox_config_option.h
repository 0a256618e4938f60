#pragma once

#include <QString>
#include <chrono>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <vector>

#include "proxy_core/singbox/model/domain_strategy.h"
#include "proxy_core/singbox/model/hash_combine.h"
#include "proxy_core/singbox/model/ipv6_mode.h"
#include "proxy_core/singbox/model/log_level.h"
#include "proxy_core/singbox/model/singbox_mux_option.h"
#include "proxy_core/singbox/model/singbox_rule.h"
#include "proxy_core/singbox/model/singbox_tls_tricks.h"
#include "proxy_core/singbox/model/singbox_warp_option.h"
#include "proxy_core/singbox/model/tun_implementation.h"

namespace proxy_core {

// The option set sent to the engine before every start and restart. A
// default record holds the options' defaults, except connectionTestUrl,
// which comes from the settings.
struct SingboxConfigOption {
  QString region = QStringLiteral("other");  // a Region name
  bool blockAds = false;
  bool executeConfigAsIs = false;
  singbox::LogLevel logLevel = singbox::LogLevel::warn;
  bool resolveDestination = false;
  IPv6Mode ipv6Mode = IPv6Mode::disable;
  QString remoteDnsAddress = QStringLiteral("udp://1.1.1.1");
  DomainStrategy remoteDnsDomainStrategy = DomainStrategy::auto_;
  QString directDnsAddress = QStringLiteral("1.1.1.1");
  DomainStrategy directDnsDomainStrategy = DomainStrategy::auto_;
  std::int64_t mixedPort = 12334;
  std::int64_t tproxyPort = 12335;
  std::int64_t localDnsPort = 16450;
  TunImplementation tunImplementation = TunImplementation::mixed;
  std::int64_t mtu = 9000;
  bool strictRoute = true;
  QString connectionTestUrl;
  std::chrono::milliseconds urlTestInterval = std::chrono::seconds(600);
  bool enableClashApi = true;
  std::int64_t clashApiPort = 16756;
  bool enableTun = false;
  bool enableTunService = false;
  bool setSystemProxy = true;
  bool bypassLan = false;
  bool allowConnectionFromLan = false;
  bool enableFakeDns = false;
  bool enableDnsRouting = true;
  bool independentDnsCache = true;
  std::vector<SingboxRule> rules{SingboxRule{}};
  SingboxMuxOption mux;
  SingboxTlsTricks tlsTricks;
  SingboxWarpOption warp;
  SingboxWarpOption warp2;

  // The 33 keys in engine order; credentials included.
  nlohmann::ordered_json toJson() const;
  // Compact JSON text for changeConfigOptions.
  QString toJsonText() const;
  // Indented JSON for log lines, without the warp credentials.
  QString format() const;

  QString toString() const;
  bool operator==(const SingboxConfigOption&) const = default;
};

}  // namespace proxy_core

template <>
struct std::hash<proxy_core::SingboxConfigOption> {
  std::size_t operator()(const proxy_core::SingboxConfigOption& o) const noexcept;
};
