/*
 * Holds one group with its members by value, plus equality and a hash over the same four fields,
 * so equal groups hash alike.
 */
#pragma once

#include <QString>
#include <vector>

#include "proxy_core/features/proxy/model/proxy_item_entity.h"
#include "proxy_core/singbox/model/hash_combine.h"
#include "proxy_core/singbox/model/proxy_type.h"

namespace proxy_core {

// One outbound group as the app shows it.
struct ProxyGroupEntity {
  QString tag;
  ProxyType type = ProxyType::unknown;
  QString selected;
  std::vector<ProxyItemEntity> items;

  QString toString() const;
  bool operator==(const ProxyGroupEntity&) const = default;
};

}  // namespace proxy_core

template <>
struct std::hash<proxy_core::ProxyGroupEntity> {
  std::size_t operator()(const proxy_core::ProxyGroupEntity& g) const noexcept {
    // The members go in as one combined hash that depends on their order, as == does.
    return proxy_core::HashCombine().add(g.tag).add(g.type).add(g.selected).add(g.items).value();
  }
};
