/*
 * Reads the server's answer for one node strictly and writes it back out. fromJson pulls each
 * member through helpers that either return a usable value or throw an rt::Error naming the key,
 * so a caller never receives a half-filled result. toJson uses the same keys and writes absent
 * optionals as null, which fromJson reads back as absent.
 */
#include "app/features/nodes/model/start_connect_response.h"

#include <QHashFunctions>

#include "app/core/network/json_fields.h"
#include "app/features/nodes/model/optional_text.h"
#include "runtime/error_text.h"

namespace app {

namespace {

rt::Error bad(const char* key, const char* what) {
  return rt::Error(QStringLiteral("StartConnectResponse: \"%1\" %2").arg(QLatin1String(key), QLatin1String(what)));
}

// Null counts as missing, but an empty text is accepted, so callers can still receive "".
QString requiredText(const nlohmann::json& json, const char* key) {
  auto it = json.find(key);
  if (it == json.end() || it->is_null()) throw bad(key, "is missing");
  if (!it->is_string()) throw bad(key, "is not a text");
  return QString::fromStdString(it->get<std::string>());
}

std::optional<QString> optionalTextMember(const nlohmann::json& json, const char* key) {
  auto it = json.find(key);
  if (it == json.end() || it->is_null()) return std::nullopt;
  if (!it->is_string()) throw bad(key, "is not a text");
  return QString::fromStdString(it->get<std::string>());
}

std::int64_t requiredNumber(const nlohmann::json& json, const char* key) {
  auto it = json.find(key);
  if (it == json.end() || it->is_null()) throw bad(key, "is missing");
  if (!it->is_number()) throw bad(key, "is not a number");
  // An empty result becomes an error here instead of a default such as 0.
  auto n = json_fields::truncated(*it);
  if (!n) throw bad(key, "is not a finite number in range");
  return *n;
}

}  // namespace

StartConnectResponse StartConnectResponse::fromJson(const nlohmann::json& json) {
  // Without this check an array would find no members and be reported as a missing "conn_host",
  // hiding the real cause.
  if (!json.is_object()) throw rt::Error(QStringLiteral("StartConnectResponse: not an object"));
  StartConnectResponse r;
  r.cipher = optionalTextMember(json, "cipher");
  r.connHost = requiredText(json, "conn_host");
  r.connPort = requiredNumber(json, "conn_port");
  // 70000 passes requiredNumber, so the port range needs its own check.
  if (!json_fields::isPort(r.connPort)) throw bad("conn_port", "is not a port (1 to 65535)");
  r.connectId = requiredNumber(json, "connect_id");
  r.wgKey = requiredText(json, "wg_key");
  r.type = requiredText(json, "node_type_client");
  r.sni = optionalTextMember(json, "sni");
  return r;
}

nlohmann::ordered_json StartConnectResponse::toJson() const {
  return {{"cipher", optionalJson(cipher)}, {"conn_host", connHost.toStdString()},
          {"conn_port", connPort},          {"connect_id", connectId},
          {"wg_key", wgKey.toStdString()},  {"node_type_client", type.toStdString()},
          {"sni", optionalJson(sni)}};
}

QString StartConnectResponse::toString() const {
  return QStringLiteral(
             "StartConnectResponse(cipher: %1, connHost: %2, connPort: %3, connectId: %4, wgKey: %5, type: %6, sni: "
             "%7)")
      .arg(optionalText(cipher), connHost)
      .arg(connPort)
      .arg(connectId)
      .arg(wgKey, type, optionalText(sni));
}

std::size_t qHash(const StartConnectResponse& r, std::size_t seed) {
  // An absent cipher and an empty one both contribute "" here; has_value() keeps their hashes
  // apart, as operator== does the values.
  return qHashMulti(seed, r.cipher.value_or(QString()), r.cipher.has_value(), r.connHost, r.connPort, r.connectId,
                    r.wgKey, r.type, r.sni.value_or(QString()), r.sni.has_value());
}

}  // namespace app
