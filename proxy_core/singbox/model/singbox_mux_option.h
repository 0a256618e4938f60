/*
 * Holds the multiplexing settings that are nested in the engine option record, with their
 * defaults, comparison and hash.
 */
#pragma once

#include <QString>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "proxy_core/singbox/model/hash_combine.h"
#include "proxy_core/singbox/model/mux_protocol.h"

namespace proxy_core {

// Connection multiplexing options ("mux").
struct SingboxMuxOption {
  bool enable = false;
  bool padding = false;
  std::int64_t maxStreams = 8;
  MuxProtocol protocol = MuxProtocol::h2mux;

  nlohmann::ordered_json toJson() const;
  QString toString() const;
  bool operator==(const SingboxMuxOption&) const = default;
};

}  // namespace proxy_core

template <>
struct std::hash<proxy_core::SingboxMuxOption> {
  // Covers the same four fields as operator==, so equal options hash alike; a field added to the
  // struct must be added here by hand.
  std::size_t operator()(const proxy_core::SingboxMuxOption& m) const noexcept {
    return proxy_core::HashCombine().add(m.enable).add(m.padding).add(m.maxStreams).add(m.protocol).value();
  }
};
