/*
 * Turns server orders into typed values and gives them a debug text, JSON and a hash. Reading
 * replaces unusable fields with defaults, so one odd field does not cost the whole order. toJson
 * writes its own key names, such as "orderId", which differ from the server's "order_id" that
 * fromJson reads.
 */
#include "app/features/orders/models/order_model.h"

#include "app/core/network/json_payload.h"
#include "app/features/common/server_date_time.h"

namespace app {

namespace {

// 17 significant digits identify a double exactly, so 0.1 prints as 0.10000000000000001.
QString amountText(double amount) { return QString::number(amount, 'g', 17); }

}  // namespace

QString orderStatusName(OrderStatus status) {
  switch (status) {
    case OrderStatus::paid:
      return QStringLiteral("paid");
    case OrderStatus::pending:
      return QStringLiteral("pending");
    case OrderStatus::cancelled:
      return QStringLiteral("cancelled");
    case OrderStatus::expired:
      break;
  }
  // Expired shares this return with any value outside the enum.
  return QStringLiteral("expired");
}

QString paymentMethodName(PaymentMethod method) {
  switch (method) {
    case PaymentMethod::wechat:
      return QStringLiteral("wechat");
    case PaymentMethod::alipay:
      return QStringLiteral("alipay");
    case PaymentMethod::card:
      break;
  }
  return QStringLiteral("card");
}

QString OrderModel::toString() const {
  return QStringLiteral("OrderModel(id: ") + id + QStringLiteral(", orderId: ") + orderId +
         QStringLiteral(", title: ") + title + QStringLiteral(", amount: ") + amountText(amount) +
         QStringLiteral(", status: OrderStatus.") + orderStatusName(status) +
         QStringLiteral(", paymentMethod: PaymentMethod.") + paymentMethodName(paymentMethod) +
         QStringLiteral(", purchaseTime: ") + purchaseTime.toString(Qt::ISODateWithMs) + QLatin1Char(')');
}

nlohmann::json OrderModel::toJson() const {
  return {{"id", id.toStdString()},
          {"orderId", orderId.toStdString()},
          {"title", title.toStdString()},
          {"amount", amount},
          {"status", orderStatusName(status).toStdString()},
          {"paymentMethod", paymentMethodName(paymentMethod).toStdString()},
          {"purchaseTime", purchaseTime.toString(Qt::ISODateWithMs).toStdString()}};
}

OrderModel OrderModel::fromJson(const nlohmann::json& order, const QDateTime& now) {
  OrderModel m;
  m.id = jsonText(order, "order_id");
  // The server's one order number fills both id fields.
  m.orderId = m.id;
  m.title = jsonText(order, "name");
  bool ok = false;
  const double amount = jsonText(order, "pay_price").trimmed().toDouble(&ok);
  m.amount = ok && std::isfinite(amount) ? amount : 0;
  const int status = jsonText(order, "pay_status").trimmed().toInt(&ok);
  // Only a status of 1 means paid; every other or unreadable status is pending, so cancelled and
  // expired never come from here.
  m.status = ok && status == 1 ? OrderStatus::paid : OrderStatus::pending;
  // Anything but the exact text "alipay" is taken as wechat.
  m.paymentMethod =
      jsonText(order, "pay_type") == QLatin1String("alipay") ? PaymentMethod::alipay : PaymentMethod::wechat;
  m.purchaseTime = parseServerDateTime(jsonText(order, "created_at")).value_or(now);
  return m;
}

size_t qHash(const OrderModel& m, size_t seed) {
  // Covers the same fields as equality, so a field added to the struct belongs here too.
  return qHashMulti(seed, m.id, m.orderId, m.title, m.amount, static_cast<int>(m.status),
                    static_cast<int>(m.paymentMethod), m.purchaseTime);
}

}  // namespace app
