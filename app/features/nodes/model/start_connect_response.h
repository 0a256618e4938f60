#pragma once

#include <QString>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>

namespace app {

// The answer of "/api/start_connect" for one node: where to connect and
// with which credential. Read strictly.
struct StartConnectResponse {
  std::optional<QString> cipher;
  QString connHost;
  std::int64_t connPort = 0;
  std::int64_t connectId = 0;
  QString wgKey;
  QString type;
  std::optional<QString> sni;

  // Throws rt::Error when a required member is missing or of the wrong
  // kind, or a number is not finite, too large, or (the port) outside 1..65535.
  static StartConnectResponse fromJson(const nlohmann::json& json);
  nlohmann::ordered_json toJson() const;
  QString toString() const;
  bool operator==(const StartConnectResponse&) const = default;
};

std::size_t qHash(const StartConnectResponse& r, std::size_t seed = 0);

}  // namespace app
