/*
 * Converts a node record between the server's JSON and NodeItem, and gives the item a text form
 * and a hash. Parsing is strict about what identifies a node and lenient about the rest: without
 * an id, host and port, or with an unusable id or port, there is no node, while cipher, sni and
 * key may be absent.
 */
#include "app/features/nodes/model/node_item.h"

#include <QDebug>
#include <QHashFunctions>

#include "app/core/network/json_fields.h"
#include "app/features/nodes/model/optional_text.h"

namespace app {

QString NodeItem::toString() const {
  return QStringLiteral("NodeItem(connectId: %1, connHost: %2, connPort: %3, cipher: %4, sni: %5, type: %6, wgKey: %7)")
      .arg(connectId)
      .arg(connHost)
      .arg(connPort)
      .arg(optionalText(cipher), optionalText(sni), type, optionalText(wgKey));
}

// Writes the first of each pair of key names that parseNodeItem accepts.
nlohmann::ordered_json NodeItem::toJson() const {
  return {{"id", connectId},
          {"conn_host", connHost.toStdString()},
          {"conn_port", connPort},
          {"cipher", optionalJson(cipher)},
          {"sni", optionalJson(sni)},
          {"node_type_client", type.toStdString()},
          {"wg_key", optionalJson(wgKey)}};
}

// Each optional adds both its text and whether it is set, so that an absent text and an empty one
// are told apart.
std::size_t qHash(const NodeItem& n, std::size_t seed) {
  return qHashMulti(seed, n.connectId, n.connHost, n.connPort, n.cipher.value_or(QString()), n.cipher.has_value(),
                    n.sni.value_or(QString()), n.sni.has_value(), n.type, n.wgKey.value_or(QString()),
                    n.wgKey.has_value());
}

std::optional<NodeItem> parseNodeItem(const nlohmann::json& map) {
  if (!map.is_object()) return std::nullopt;
  // Each required field may come under either of two names.
  const auto* rawId = json_fields::first(map, {"id", "connect_id"});
  const auto* rawHost = json_fields::first(map, {"conn_host", "host"});
  const auto* rawPort = json_fields::first(map, {"conn_port", "port"});
  if (!rawId || !rawHost || !rawPort) return std::nullopt;

  NodeItem node;
  // Going through the text form lets the number 7 and the text "7" give the same id.
  if (auto id = json_fields::parseInteger(json_fields::textOf(*rawId))) {
    node.connectId = *id;
  } else if (const auto whole = rawId->is_number_integer() ? json_fields::truncated(*rawId) : std::nullopt) {
    node.connectId = *whole;
  } else {
    qDebug().noquote() << QStringLiteral("parseNodeItem error: id is not an integer: ") + json_fields::textOf(*rawId);
    return std::nullopt;
  }
  node.connHost = json_fields::textOf(*rawHost);
  // An integer is range-checked as it is, so 70000 is rejected. Other values are read as text:
  // "443" gives 443, while a text that is no integer gives 0, which passes the check below.
  std::optional<std::int64_t> port;
  if (rawPort->is_number_integer())
    port = json_fields::truncated(*rawPort);
  else
    port = json_fields::parseInteger(json_fields::textOf(*rawPort)).value_or(0);
  // Out of the port range it could only ever reach an engine as garbage.
  if (!port || *port < 0 || *port > 65535) {
    qDebug().noquote() << QStringLiteral("parseNodeItem error: port out of range: ") + json_fields::textOf(*rawPort);
    return std::nullopt;
  }
  node.connPort = *port;
  node.cipher = json_fields::text(map, "cipher");
  node.sni = json_fields::text(map, "sni");
  node.wgKey = json_fields::text(map, "wg_key");
  if (auto type = json_fields::text(map, "node_type_client")) {
    node.type = *type;
  } else {
    // Without a stated type the cipher decides, so it has to be read before this point: a
    // non-empty one means shadowsocks, an empty or absent one trojan.
    node.type = node.cipher && !node.cipher->isEmpty() ? QStringLiteral("shadowsocks") : QStringLiteral("trojan");
  }
  return node;
}

}  // namespace app
