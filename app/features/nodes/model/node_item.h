#pragma once

#include <QString>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>

namespace app {

// One entry of a node list of the API server.
struct NodeItem {
  std::int64_t connectId = 0;
  QString connHost;
  std::int64_t connPort = 0;
  std::optional<QString> cipher;
  std::optional<QString> sni;
  QString type;
  std::optional<QString> wgKey;

  bool operator==(const NodeItem&) const = default;
  QString toString() const;
  nlohmann::ordered_json toJson() const;
};

std::size_t qHash(const NodeItem& n, std::size_t seed = 0);

// Reads a node list entry, accepting the alternative key names the lists
// use; none when a required member is missing or unreadable.
std::optional<NodeItem> parseNodeItem(const nlohmann::json& map);

}  // namespace app
