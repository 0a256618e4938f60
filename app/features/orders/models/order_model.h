#pragma once

#include <QDateTime>
#include <QHashFunctions>
#include <QString>
#include <nlohmann/json.hpp>

namespace app {

enum class OrderStatus { paid, pending, cancelled, expired };
enum class PaymentMethod { wechat, alipay, card };

QString orderStatusName(OrderStatus status);
QString paymentMethodName(PaymentMethod method);

// One membership order as the server lists it.
struct OrderModel {
  QString id;
  QString orderId;
  QString title;
  double amount = 0;
  OrderStatus status = OrderStatus::pending;
  PaymentMethod paymentMethod = PaymentMethod::wechat;
  QDateTime purchaseTime;

  bool operator==(const OrderModel&) const = default;

  QString toString() const;
  nlohmann::json toJson() const;
  // Reads a server order leniently; `now` stands for a missing or
  // unreadable "created_at".
  static OrderModel fromJson(const nlohmann::json& order, const QDateTime& now);
};

size_t qHash(const OrderModel& m, size_t seed = 0);

}  // namespace app
