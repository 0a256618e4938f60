/*
 * Reads a payment channel from JSON, trying "pay_type" before "type" and letting the text found
 * there decide the channel type and stand in for a missing key.
 */
#include "app/features/subscription/models/pay_channel.h"

#include "app/core/network/json_payload.h"

namespace app {

namespace {

// A null counts as absent, so {"pay_type": null, "type": "alipay"} falls through to "type".
bool present(const nlohmann::json& json, const char* key) {
  const auto it = json.find(key);
  return it != json.end() && !it->is_null();
}

}  // namespace

QString toString(PayChannelType type) {
  switch (type) {
    case PayChannelType::wechat:
      return QStringLiteral("PayChannelType.wechat");
    case PayChannelType::alipay:
      return QStringLiteral("PayChannelType.alipay");
    case PayChannelType::unknown:
      break;
  }
  return QStringLiteral("PayChannelType.unknown");
}

PayChannel PayChannel::fromJson(const nlohmann::json& json) {
  PayChannel c;
  if (!json.is_object()) return c;
  QString typeText;
  if (present(json, "pay_type"))
    typeText = jsonText(json, "pay_type");
  else if (present(json, "type"))
    typeText = jsonText(json, "type");
  // Lower-cased before it is compared or used as the key: {"type": "WeChat"} gives the key
  // "wechat".
  typeText = typeText.toLower();
  if (typeText == QLatin1String("wechat"))
    c.type = PayChannelType::wechat;
  else if (typeText == QLatin1String("alipay"))
    c.type = PayChannelType::alipay;
  c.name = jsonText(json, "name");
  c.key = present(json, "key") ? jsonText(json, "key") : typeText;
  return c;
}

}  // namespace app
