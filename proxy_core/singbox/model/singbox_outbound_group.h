#pragma once

#include <QString>
#include <nlohmann/json.hpp>
#include <vector>

#include "proxy_core/singbox/model/hash_combine.h"
#include "proxy_core/singbox/model/proxy_type.h"
#include "proxy_core/singbox/model/singbox_outbound_group_item.h"

namespace proxy_core {

// One outbound group of a group message: its selected member and members.
struct SingboxOutboundGroup {
  QString tag;
  ProxyType type = ProxyType::unknown;
  QString selected;
  std::vector<SingboxOutboundGroupItem> items;

  nlohmann::json toJson() const;
  // Throws rt::Error on a malformed group ("items" may be absent or null).
  static SingboxOutboundGroup fromJson(const nlohmann::json& json);

  QString toString() const;
  bool operator==(const SingboxOutboundGroup&) const = default;
};

}  // namespace proxy_core

template <>
struct std::hash<proxy_core::SingboxOutboundGroup> {
  std::size_t operator()(const proxy_core::SingboxOutboundGroup& g) const noexcept {
    return proxy_core::HashCombine().add(g.tag).add(g.type).add(g.selected).add(g.items).value();
  }
};
