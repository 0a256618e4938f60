#pragma once

#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

#include "proxy_core/singbox/model/hash_combine.h"
#include "proxy_core/singbox/model/rule_network.h"
#include "proxy_core/singbox/model/rule_outbound.h"

namespace proxy_core {

// One routing rule of the engine options; the texts go to the engine as
// they are (their syntax is the engine's).
struct SingboxRule {
  std::optional<QString> ruleSetUrl;
  std::optional<QString> domains;
  std::optional<QString> ip;
  std::optional<QString> port;
  std::optional<QString> protocol;
  RuleNetwork network = RuleNetwork::tcpAndUdp;
  RuleOutbound outbound = RuleOutbound::proxy;

  nlohmann::ordered_json toJson() const;
  // Throws rt::Error on a non-text value under a text key or an unknown
  // "network"/"outbound" text; absent or null enums take the defaults.
  static SingboxRule fromJson(const nlohmann::ordered_json& json);
  static SingboxRule fromJson(const nlohmann::json& json);

  QString toString() const;
  bool operator==(const SingboxRule&) const = default;
};

}  // namespace proxy_core

template <>
struct std::hash<proxy_core::SingboxRule> {
  std::size_t operator()(const proxy_core::SingboxRule& r) const noexcept {
    return proxy_core::HashCombine()
        .add(r.ruleSetUrl)
        .add(r.domains)
        .add(r.ip)
        .add(r.port)
        .add(r.protocol)
        .add(r.network)
        .add(r.outbound)
        .value();
  }
};
