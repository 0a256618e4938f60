/*
 * Fetches the order list and turns its JSON into orders. build() goes through fetchOrders() to
 * fetchFrom(), a coroutine that gets the client and the time as arguments and so needs nothing of
 * the notifier after its wait.
 */
#include "app/features/orders/providers/order_list.h"

#include "app/core/network/dio_client_provider.h"
#include "app/core/network/json_payload.h"

namespace app {

namespace {

rt::Task<QList<OrderModel>> fetchFrom(DioClient* client, QDateTime now) {
  auto request = client->get(QStringLiteral("/api/order_list"));
  const auto answer = co_await request;
  // Both 0 and 200 mean success; any other code fails the task.
  if (answer.errorCode != 0 && answer.errorCode != 200)
    throw rt::Error(answer.msg.isEmpty() ? QStringLiteral("加载订单失败") : answer.msg);
  // Success without a list (null, an empty text) is an empty history.
  const auto items = payloadList(answer.data);
  co_return items ? OrderList::parseOrders(*items, now) : QList<OrderModel>();
}

}  // namespace

QList<OrderModel> OrderList::parseOrders(const nlohmann::json& items, const QDateTime& now) {
  QList<OrderModel> out;
  for (const auto& item : items) {
    if (item.is_object()) out.push_back(_parseOrder(item, now));
  }
  return out;
}

rt::Task<QList<OrderModel>> OrderList::build() { return fetchOrders(); }

rt::Task<QList<OrderModel>> OrderList::fetchOrders() {
  // The time is taken once, before the request, so all orders of one answer are judged against the
  // same instant.
  return fetchFrom(ref().read(dioClientProvider),
                   QDateTime::fromMSecsSinceEpoch(ref().clock().epochMillis(), Qt::LocalTime));
}

}  // namespace app
