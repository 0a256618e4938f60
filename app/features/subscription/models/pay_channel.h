#pragma once

#include <QString>
#include <nlohmann/json.hpp>

namespace app {

// Which logo and colour a channel tile gets.
enum class PayChannelType { wechat, alipay, unknown };

QString toString(PayChannelType type);

// One payment channel. Lenient: the server has named the type member in two
// ways over time, so each field falls back instead of failing.
struct PayChannel {
  QString name;
  QString key;  // sent as "pay_type" with an order
  PayChannelType type = PayChannelType::unknown;

  static PayChannel fromJson(const nlohmann::json& json);
  bool operator==(const PayChannel&) const = default;
};

}  // namespace app
