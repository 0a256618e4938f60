#pragma once

#include <QList>

#include "app/features/orders/models/order_model.h"
#include "runtime/provider/provider.h"

namespace app {

// The signed-in user's orders, in the server's order; fetched each time the
// order page opens and dropped when it closes.
class OrderList : public rt::AsyncNotifier<QList<OrderModel>> {
 public:
  rt::Task<QList<OrderModel>> build() override;

  // GET "/api/order_list". A refused or failed request fails with the
  // server's message, so the page can tell it from an empty history.
  rt::Task<QList<OrderModel>> fetchOrders();

  static OrderModel _parseOrder(const nlohmann::json& json, const QDateTime& now) {
    return OrderModel::fromJson(json, now);
  }
  // The objects of a list answer as orders; other elements are skipped.
  static QList<OrderModel> parseOrders(const nlohmann::json& items, const QDateTime& now);
};

inline const rt::AsyncNotifierProvider<OrderList> orderListProvider("orderListProvider", rt::Lifetime::AutoDispose);

}  // namespace app
