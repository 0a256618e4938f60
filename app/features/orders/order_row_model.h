#pragma once

#include <QAbstractListModel>
#include <QColor>
#include <QList>

#include "app/features/orders/models/order_model.h"

namespace app {

// What an order card shows, as texts and colours.
struct OrderCardLook {
  QString statusText;
  QColor statusColor;
  QColor statusBackground;
  QString amountText;   // "¥19.90"
  QString timeText;     // "购买时间：yyyy-MM-dd HH:mm:ss", local time
  QString methodText;   // "微信支付", "支付宝", "银行卡"
  QString methodImage;  // the picture's resource address
};

OrderCardLook orderCardLook(const OrderModel& order);

// The order cards, in list order.
class OrderRowModel : public QAbstractListModel {
  Q_OBJECT

 public:
  enum Role {
    TitleRole = Qt::UserRole + 1,
    OrderIdRole,
    TimeRole,
    StatusRole,
    StatusColorRole,
    StatusBackgroundRole,
    AmountRole,
    MethodRole,
    MethodImageRole
  };

  using QAbstractListModel::QAbstractListModel;

  void setOrders(QList<OrderModel> orders);
  const QList<OrderModel>& orders() const { return orders_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

 private:
  QList<OrderModel> orders_;
};

}  // namespace app
