/*
 * Serves orders to a view as a flat list whose rows carry finished texts and colours. setOrders
 * swaps the whole list under a model reset, and data() works out a card's look from the stored
 * order on each call, so no derived value is stored that could fall behind the order. roleNames
 * gives the names by which a QML delegate reads those values.
 */
#include "app/features/orders/order_row_model.h"

namespace app {

// Neither switch has a default: a status or payment method outside the listed ones leaves its
// texts empty and its colours default-constructed, which Qt treats as invalid.
OrderCardLook orderCardLook(const OrderModel& order) {
  OrderCardLook look;
  switch (order.status) {
    case OrderStatus::paid:
      look.statusText = QStringLiteral("已支付");
      look.statusColor = QColor(0x16, 0xA3, 0x4A);
      look.statusBackground = QColor(0xDC, 0xFC, 0xE7);
      break;
    case OrderStatus::pending:
      look.statusText = QStringLiteral("待支付");
      look.statusColor = QColor(0xD9, 0x77, 0x06);
      look.statusBackground = QColor(0xFE, 0xF3, 0xC7);
      break;
    case OrderStatus::cancelled:
      look.statusText = QStringLiteral("已取消");
      look.statusColor = QColor(0xDC, 0x26, 0x26);
      look.statusBackground = QColor(0xFE, 0xE2, 0xE2);
      break;
    case OrderStatus::expired:
      look.statusText = QStringLiteral("已过期");
      look.statusColor = QColor(0x6B, 0x72, 0x80);
      look.statusBackground = QColor(0xF3, 0xF4, 0xF6);
      break;
  }
  look.amountText = QStringLiteral("¥") + QString::number(order.amount, 'f', 2);
  // An invalid purchaseTime formats as an empty string, so only the label remains.
  look.timeText =
      QStringLiteral("购买时间：") + order.purchaseTime.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  switch (order.paymentMethod) {
    case PaymentMethod::wechat:
      look.methodText = QStringLiteral("微信支付");
      break;
    case PaymentMethod::alipay:
      look.methodText = QStringLiteral("支付宝");
      break;
    case PaymentMethod::card:
      look.methodText = QStringLiteral("银行卡");
      break;
  }
  look.methodImage = order.paymentMethod == PaymentMethod::alipay ? QStringLiteral("qrc:/assets/images/pay_ali.png")
                                                                  : QStringLiteral("qrc:/assets/images/pay_wechat.png");
  return look;
}

void OrderRowModel::setOrders(QList<OrderModel> orders) {
  // A reset makes attached views rebuild their delegates, so a list equal to the present one
  // returns before it.
  if (orders == orders_) return;
  // Views must hear of the reset before orders_ changes; otherwise they could ask for rows of a
  // list that is already gone.
  beginResetModel();
  orders_ = std::move(orders);
  endResetModel();
}

int OrderRowModel::rowCount(const QModelIndex& parent) const {
  // A valid parent is a row, and rows of a flat list have no children.
  return parent.isValid() ? 0 : static_cast<int>(orders_.size());
}

QVariant OrderRowModel::data(const QModelIndex& index, int role) const {
  // at() below needs a row in range. checkIndex rejects an invalid index, one of another model,
  // one past the last row and one with a parent.
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
  const OrderModel& o = orders_.at(index.row());
  const OrderCardLook look = orderCardLook(o);
  switch (role) {
    case Qt::DisplayRole:
    case TitleRole:
      return o.title;
    case OrderIdRole:
      return o.orderId;
    case TimeRole:
      return look.timeText;
    case StatusRole:
      return look.statusText;
    case StatusColorRole:
      return look.statusColor;
    case StatusBackgroundRole:
      return look.statusBackground;
    case AmountRole:
      return look.amountText;
    case MethodRole:
      return look.methodText;
    case MethodImageRole:
      return look.methodImage;
    default:
      return {};
  }
}

QHash<int, QByteArray> OrderRowModel::roleNames() const {
  // These names replace the base class's, so Qt::DisplayRole has no QML name here and a delegate
  // reads the title as "title". A renamed entry breaks the delegates bound to it.
  return {{TitleRole, "title"},       {OrderIdRole, "orderId"},         {TimeRole, "timeText"},
          {StatusRole, "statusText"}, {StatusColorRole, "statusColor"}, {StatusBackgroundRole, "statusBackground"},
          {AmountRole, "amountText"}, {MethodRole, "methodText"},       {MethodImageRole, "methodImage"}};
}

}  // namespace app
