#include "app/features/nodes/model/node_item.h"

#include <QDebug>
#include <QHashFunctions>

#include "app/features/nodes/model/json_number.h"
#include "app/features/nodes/model/optional_text.h"

namespace app {

namespace {

const nlohmann::json* member(const nlohmann::json& map, const char* key) {
  auto it = map.find(key);
  if (it == map.end() || it->is_null()) return nullptr;
  return &*it;
}

const nlohmann::json* either(const nlohmann::json& map, const char* key, const char* alternative) {
  if (const auto* v = member(map, key)) return v;
  return member(map, alternative);
}

std::optional<QString> textMember(const nlohmann::json& map, const char* key) {
  if (const auto* v = member(map, key)) return json_number::textOf(*v);
  return std::nullopt;
}

}  // namespace

QString NodeItem::toString() const {
  return QStringLiteral("NodeItem(connectId: %1, connHost: %2, connPort: %3, cipher: %4, sni: %5, type: %6, wgKey: %7)")
      .arg(connectId)
      .arg(connHost)
      .arg(connPort)
      .arg(optionalText(cipher), optionalText(sni), type, optionalText(wgKey));
}

nlohmann::ordered_json NodeItem::toJson() const {
  return {{"id", connectId},
          {"conn_host", connHost.toStdString()},
          {"conn_port", connPort},
          {"cipher", optionalJson(cipher)},
          {"sni", optionalJson(sni)},
          {"node_type_client", type.toStdString()},
          {"wg_key", optionalJson(wgKey)}};
}

std::size_t qHash(const NodeItem& n, std::size_t seed) {
  return qHashMulti(seed, n.connectId, n.connHost, n.connPort, n.cipher.value_or(QString()), n.cipher.has_value(),
                    n.sni.value_or(QString()), n.sni.has_value(), n.type, n.wgKey.value_or(QString()),
                    n.wgKey.has_value());
}

std::optional<NodeItem> parseNodeItem(const nlohmann::json& map) {
  if (!map.is_object()) return std::nullopt;
  const auto* rawId = either(map, "id", "connect_id");
  const auto* rawHost = either(map, "conn_host", "host");
  const auto* rawPort = either(map, "conn_port", "port");
  if (!rawId || !rawHost || !rawPort) return std::nullopt;

  NodeItem node;
  if (auto id = json_number::parseInteger(json_number::textOf(*rawId))) {
    node.connectId = *id;
  } else if (const auto whole = rawId->is_number_integer() ? json_number::truncated(*rawId) : std::nullopt) {
    node.connectId = *whole;
  } else {
    qDebug().noquote() << QStringLiteral("parseNodeItem error: id is not an integer: ") + json_number::textOf(*rawId);
    return std::nullopt;
  }
  node.connHost = json_number::textOf(*rawHost);
  std::optional<std::int64_t> port;
  if (rawPort->is_number_integer())
    port = json_number::truncated(*rawPort);
  else
    port = json_number::parseInteger(json_number::textOf(*rawPort)).value_or(0);
  // Out of the port range it could only ever reach an engine as garbage.
  if (!port || *port < 0 || *port > 65535) {
    qDebug().noquote() << QStringLiteral("parseNodeItem error: port out of range: ") + json_number::textOf(*rawPort);
    return std::nullopt;
  }
  node.connPort = *port;
  node.cipher = textMember(map, "cipher");
  node.sni = textMember(map, "sni");
  node.wgKey = textMember(map, "wg_key");
  if (auto type = textMember(map, "node_type_client")) {
    node.type = *type;
  } else {
    node.type = node.cipher && !node.cipher->isEmpty() ? QStringLiteral("shadowsocks") : QStringLiteral("trojan");
  }
  return node;
}

}  // namespace app
