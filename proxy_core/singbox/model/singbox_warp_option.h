#pragma once

#include <QString>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "proxy_core/singbox/model/hash_combine.h"
#include "proxy_core/singbox/model/warp_detour_mode.h"
#include "proxy_core/utils/optional_range.h"

namespace proxy_core {

// One warp chain ("warp", "warp2"). wireguardConfig, licenseKey and
// accessToken are credentials: toString() and the log form leave them out.
struct SingboxWarpOption {
  bool enable = false;
  WarpDetourMode mode = WarpDetourMode::proxyOverWarp;
  QString wireguardConfig;
  QString licenseKey;
  QString accountId;
  QString accessToken;
  QString cleanIp = QStringLiteral("auto");
  std::int64_t cleanPort = 0;
  OptionalRange noise{1, 3};
  OptionalRange noiseSize{10, 30};
  OptionalRange noiseDelay{10, 30};
  QString noiseMode = QStringLiteral("m6");

  // Everything, credentials included: this is what the engine receives.
  nlohmann::ordered_json toJson() const;
  QString toString() const;
  bool operator==(const SingboxWarpOption&) const = default;
};

}  // namespace proxy_core

template <>
struct std::hash<proxy_core::SingboxWarpOption> {
  std::size_t operator()(const proxy_core::SingboxWarpOption& w) const noexcept {
    return proxy_core::HashCombine()
        .add(w.enable)
        .add(w.mode)
        .add(w.wireguardConfig)
        .add(w.licenseKey)
        .add(w.accountId)
        .add(w.accessToken)
        .add(w.cleanIp)
        .add(w.cleanPort)
        .add(w.noise)
        .add(w.noiseSize)
        .add(w.noiseDelay)
        .add(w.noiseMode)
        .value();
  }
};
