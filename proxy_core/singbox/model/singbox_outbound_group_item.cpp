/*
 * Converts a group member between JSON and its record, and holds the type parser that groups use
 * too. Reading is strict about the tag and delay but lenient about the type, where an unfamiliar
 * name becomes unknown.
 */
#include "proxy_core/singbox/model/singbox_outbound_group_item.h"

#include "proxy_core/singbox/model/group_json_fields.h"
#include "runtime/checked_numbers.h"
#include "runtime/error_text.h"

namespace proxy_core {

namespace {

// Accepts whole and fractional JSON numbers: 12 stays 12 and 12.9 becomes 12. Booleans, texts and
// null are errors.
std::int64_t delayFrom(const nlohmann::json& v) {
  if (v.is_number_integer()) {
    // nlohmann stores non-negative parsed integers as unsigned, so 9223372036854775808 passes the
    // integer test although it is one above the signed maximum. Without this check the conversion
    // below would turn it into a negative delay.
    if (v.is_number_unsigned() && v.get<std::uint64_t>() > std::uint64_t(INT64_MAX))
      throw rt::Error(QStringLiteral("\"url-test-delay\" is out of range: ") + QString::fromStdString(v.dump()));
    return v.get<std::int64_t>();
  }
  if (!v.is_number_float())
    throw rt::Error(QStringLiteral("\"url-test-delay\" must be a number, got ") + QString::fromUtf8(v.type_name()));
  // Cut to the integer part, but only when it fits: a NaN or 1e30 is an error
  // of the message, not a number.
  if (auto n = rt::checked::truncateToInt64(v.get<double>())) return *n;
  throw rt::Error(QStringLiteral("\"url-test-delay\" is out of range: ") + QString::fromStdString(v.dump()));
}

}  // namespace

// "VMess" is lowered to "vmess" and found, "foo" gives unknown, and 5 throws.
ProxyType proxyTypeFromJson(const nlohmann::json& json) {
  if (json.is_null()) return ProxyType::unknown;
  if (!json.is_string())
    throw rt::Error(QStringLiteral("\"type\" must be a text, got ") + QString::fromUtf8(json.type_name()));
  return enumFromName<ProxyType>(QString::fromStdString(json.get<std::string>()).toLower())
      .value_or(ProxyType::unknown);
}

nlohmann::json SingboxOutboundGroupItem::toJson() const {
  return {{"tag", tag.toStdString()}, {"type", enumName(type).toStdString()}, {"url-test-delay", urlTestDelay}};
}

SingboxOutboundGroupItem SingboxOutboundGroupItem::fromJson(const nlohmann::json& json) {
  if (!json.is_object()) throw rt::Error(QStringLiteral("a group member must be an object"));
  SingboxOutboundGroupItem item;
  item.tag = group_json::requiredText(json, "tag");
  item.type = proxyTypeFromJson(json.contains("type") ? json.at("type") : nlohmann::json());
  const auto delay = json.find("url-test-delay");
  // Reported separately so that an absent delay is not mistaken for a measured 0; a null delay
  // fails in delayFrom instead.
  if (delay == json.end()) throw rt::Error(QStringLiteral("missing \"url-test-delay\""));
  item.urlTestDelay = delayFrom(*delay);
  return item;
}

QString SingboxOutboundGroupItem::toString() const {
  return QStringLiteral("SingboxOutboundGroupItem(tag: %1, type: %2, urlTestDelay: %3)")
      .arg(tag, enumToString(type), QString::number(urlTestDelay));
}

}  // namespace proxy_core
