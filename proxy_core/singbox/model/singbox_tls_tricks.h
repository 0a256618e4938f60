/*
 * A plain value type for the TLS trick settings: defaults sit in the member initialisers, equality
 * compares memberwise, and the hash folds in the same six fields that equality looks at.
 */
#pragma once

#include <QString>
#include <nlohmann/json.hpp>

#include "proxy_core/singbox/model/hash_combine.h"
#include "proxy_core/utils/optional_range.h"

namespace proxy_core {

// TLS fragmentation and padding options ("tls-tricks").
struct SingboxTlsTricks {
  bool enableFragment = false;
  OptionalRange fragmentSize{10, 30};
  OptionalRange fragmentSleep{2, 8};
  bool mixedSniCase = false;
  bool enablePadding = false;
  OptionalRange paddingSize{1, 1500};

  nlohmann::ordered_json toJson() const;
  QString toString() const;
  bool operator==(const SingboxTlsTricks&) const = default;
};

}  // namespace proxy_core

template <>
struct std::hash<proxy_core::SingboxTlsTricks> {
  std::size_t operator()(const proxy_core::SingboxTlsTricks& t) const noexcept {
    // A new field joins operator== by itself but has to be added here by hand.
    return proxy_core::HashCombine()
        .add(t.enableFragment)
        .add(t.fragmentSize)
        .add(t.fragmentSleep)
        .add(t.mixedSniCase)
        .add(t.enablePadding)
        .add(t.paddingSize)
        .value();
  }
};
