#pragma once

#include <QString>
#include <cstdint>
#include <optional>

#include "proxy_core/singbox/model/hash_combine.h"
#include "proxy_core/singbox/model/proxy_type.h"

namespace proxy_core {

// One member of an outbound group as the app shows it.
struct ProxyItemEntity {
  QString tag;
  ProxyType type = ProxyType::unknown;
  std::int64_t urlTestDelay = 0;  // milliseconds
  // When the member is itself a group of the same message: its selected member.
  std::optional<QString> selectedTag;

  QString toString() const;
  bool operator==(const ProxyItemEntity&) const = default;
};

}  // namespace proxy_core

template <>
struct std::hash<proxy_core::ProxyItemEntity> {
  std::size_t operator()(const proxy_core::ProxyItemEntity& i) const noexcept {
    return proxy_core::HashCombine().add(i.tag).add(i.type).add(i.urlTestDelay).add(i.selectedTag).value();
  }
};
