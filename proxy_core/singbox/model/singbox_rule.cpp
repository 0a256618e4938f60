/*
 * Converts a routing rule between JSON and its record. Both fromJson overloads run the same decode
 * template, so sorted and ordered JSON follow the same rules, and the enum keys written by toJson
 * are the form that decode looks up. The texts are checked for kind only, not for content.
 */
#include "proxy_core/singbox/model/singbox_rule.h"

#include "proxy_core/singbox/model/json_text.h"
#include "runtime/error_text.h"

namespace proxy_core {

namespace {

// Absent and null both give nullopt; a number such as 443 under "port" throws, since ports are
// expected as text.
template <class Json>
std::optional<QString> optionalText(const Json& json, const char* key) {
  const auto it = json.find(key);
  if (it == json.end() || it->is_null()) return std::nullopt;
  if (!it->is_string())
    throw rt::Error(QStringLiteral("type '%1' is not a text in \"%2\"").arg(QString::fromUtf8(it->type_name()), key));
  // The template keyword is required because the type of it depends on Json.
  return QString::fromStdString(it->template get<std::string>());
}

// The fallback applies only when there is no text. "udp" under "network" gives udp, while a text
// without an entry, such as "icmp", throws instead of quietly widening the rule to the default.
template <class E, class Json>
E enumByKey(const Json& json, const char* key, E fallback) {
  const auto text = optionalText(json, key);
  if (!text) return fallback;
  if (auto v = enumFromKey<E>(*text)) return *v;
  throw rt::Error(QStringLiteral("\"%1\" is not one of the %2 values").arg(*text, EnumInfo<E>::typeName));
}

template <class Json>
SingboxRule decode(const Json& json) {
  // Needed because find on a non-object returns end(): without this check a value like 5 would
  // decode into a rule made of defaults.
  if (!json.is_object()) throw rt::Error(QStringLiteral("a rule must be an object"));
  SingboxRule r;
  r.ruleSetUrl = optionalText(json, "rule-set-url");
  r.domains = optionalText(json, "domains");
  r.ip = optionalText(json, "ip");
  r.port = optionalText(json, "port");
  r.protocol = optionalText(json, "protocol");
  r.network = enumByKey(json, "network", RuleNetwork::tcpAndUdp);
  r.outbound = enumByKey(json, "outbound", RuleOutbound::proxy);
  return r;
}

}  // namespace

// Writes all seven keys each time, whether or not the optional texts are set.
nlohmann::ordered_json SingboxRule::toJson() const {
  using json_text::toJson;
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  j["rule-set-url"] = toJson(ruleSetUrl);
  j["domains"] = toJson(domains);
  j["ip"] = toJson(ip);
  j["port"] = toJson(port);
  j["protocol"] = toJson(protocol);
  j["network"] = enumKey(network).toStdString();
  j["outbound"] = enumKey(outbound).toStdString();
  return j;
}

SingboxRule SingboxRule::fromJson(const nlohmann::ordered_json& json) { return decode(json); }
SingboxRule SingboxRule::fromJson(const nlohmann::json& json) { return decode(json); }

QString SingboxRule::toString() const {
  using json_text::orNull;
  return QStringLiteral(
             "SingboxRule(ruleSetUrl: %1, domains: %2, ip: %3, port: %4, protocol: %5, network: %6, outbound: %7)")
      .arg(orNull(ruleSetUrl), orNull(domains), orNull(ip), orNull(port), orNull(protocol), enumToString(network),
           enumToString(outbound));
}

}  // namespace proxy_core
