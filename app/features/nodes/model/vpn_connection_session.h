/*
 * Pairs a listed node with the server's answer for it, and builds equality, JSON, text and hash
 * from those two parts.
 */
#pragma once

#include "app/features/nodes/model/node_item.h"
#include "app/features/nodes/model/start_connect_response.h"

#include <QHashFunctions>

namespace app {

// One registered connection: the node as listed and the server's answer.
struct VpnConnectionSession {
  NodeItem node;
  StartConnectResponse start;

  bool operator==(const VpnConnectionSession&) const = default;
  nlohmann::ordered_json toJson() const { return {{"node", node.toJson()}, {"start", start.toJson()}}; }
  QString toString() const {
    return QStringLiteral("VpnConnectionSession(node: ") + node.toString() + QStringLiteral(", start: ") +
           start.toString() + QLatin1Char(')');
  }
};

inline std::size_t qHash(const VpnConnectionSession& s, std::size_t seed = 0) {
  // Equal sessions hash alike only while the qHash of both parts agrees with their operator==.
  return qHashMulti(seed, s.node, s.start);
}

}  // namespace app
