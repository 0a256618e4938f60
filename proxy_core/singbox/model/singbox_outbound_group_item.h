#pragma once

#include <QString>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "proxy_core/singbox/model/hash_combine.h"
#include "proxy_core/singbox/model/proxy_type.h"

namespace proxy_core {

// One member of an outbound group with its last measured delay.
struct SingboxOutboundGroupItem {
  QString tag;
  ProxyType type = ProxyType::unknown;
  std::int64_t urlTestDelay = 0;  // milliseconds

  nlohmann::json toJson() const;
  // Throws rt::Error on a wrong kind of value, a missing delay or a delay
  // that is not a finite number within 64 bits.
  static SingboxOutboundGroupItem fromJson(const nlohmann::json& json);

  QString toString() const;
  bool operator==(const SingboxOutboundGroupItem&) const = default;
};

// "type" of a group or member: a text matched without regard to case, null
// or no match giving unknown; any other kind of value throws.
ProxyType proxyTypeFromJson(const nlohmann::json& json);

}  // namespace proxy_core

template <>
struct std::hash<proxy_core::SingboxOutboundGroupItem> {
  std::size_t operator()(const proxy_core::SingboxOutboundGroupItem& i) const noexcept {
    return proxy_core::HashCombine().add(i.tag).add(i.type).add(i.urlTestDelay).value();
  }
};
