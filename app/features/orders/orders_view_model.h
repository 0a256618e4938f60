/*
 * Holds the QML-facing state of an order page. The loading flag, the error text and the empty
 * state share one change signal, while the rows are published through a list model that sends its
 * own.
 */
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>

#include "app/features/orders/order_row_model.h"
#include "runtime/async_value.h"
#include "runtime/subscription.h"

namespace app {

// "我的订单": the order cards, the empty view, or the failure with "重试".
class OrdersViewModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool loading READ loading NOTIFY changed)
  Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
  Q_PROPERTY(bool empty READ empty NOTIFY changed)
  Q_PROPERTY(QObject* orders READ orders CONSTANT)

 public:
  explicit OrdersViewModel(QObject* parent = nullptr);
  ~OrdersViewModel() override;

  bool loading() const { return loading_; }
  QString errorText() const { return errorText_; }
  // Derived rather than stored: an empty list counts only once loading has ended without an error.
  bool empty() const { return !loading_ && errorText_.isEmpty() && rows_.orders().isEmpty(); }
  // The model is a member, so the pointer stays the same for this object's lifetime.
  QObject* orders() { return &rows_; }

  Q_INVOKABLE void retry();
  // "复制": the order id on the clipboard, and "订单号已复制".
  Q_INVOKABLE void copyOrderId(int row);
  Q_INVOKABLE void complain();
  Q_INVOKABLE void buyMembership();

  static void _copyToClipboard(const QString& text);

 signals:
  void changed();

 private:
  void apply(const rt::AsyncValue<QList<OrderModel>>& state);

  rt::Subscription sub_;
  OrderRowModel rows_;
  // Starts true so that empty() stays false until a first state arrives.
  bool loading_ = true;
  QString errorText_;
};

}  // namespace app
