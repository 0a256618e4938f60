/*
 * Turns each state of orderListProvider into what an order page shows. The subscription passes
 * states to apply(), which updates the rows, the loading flag and the error text, then signals
 * once for all of them. retry() only invalidates the provider, so its outcome comes back through
 * the same subscription.
 */
#include "app/features/orders/orders_view_model.h"

#include "app/core/router/app_router.h"
#include "app/core/view/snack_bar_host.h"
#include "app/core/view/view_scope.h"
#include "app/features/orders/providers/order_list.h"
#include "app/features/update/url_launcher.h"
#include "runtime/provider/provider.h"

namespace app {

OrdersViewModel::OrdersViewModel(QObject* parent) : QObject(parent) {
  auto& c = ViewScope::current().container();
  sub_ = c.listen(
      orderListProvider, [this](const auto*, const rt::AsyncValue<QList<OrderModel>>& next) { apply(next); }, true);
}

OrdersViewModel::~OrdersViewModel() = default;

void OrdersViewModel::apply(const rt::AsyncValue<QList<OrderModel>>& state) {
  const bool loading = state.isLoading();
  const QString error = state.hasError() ? QStringLiteral("加载失败: Exception: ") + state.errorText() : QString();
  // A state without data, such as a failure, leaves the earlier rows in place.
  const bool rowsChanged = state.hasData() && *state.valueOrNull() != rows_.orders();
  if (rowsChanged) rows_.setOrders(*state.valueOrNull());
  // A change of rows alone must still emit, because empty() depends on them.
  if (!rowsChanged && loading == loading_ && error == errorText_) return;
  loading_ = loading;
  errorText_ = error;
  emit changed();
}

void OrdersViewModel::retry() {
  // Repeated taps do not invalidate a load that is still running.
  if (loading_) return;
  ViewScope::current().container().invalidate(orderListProvider);
}

void OrdersViewModel::copyOrderId(int row) {
  // The row comes from QML and may no longer exist; at() requires one in range.
  if (row < 0 || row >= rows_.orders().size()) return;
  _copyToClipboard(rows_.orders().at(row).orderId);
}

void OrdersViewModel::_copyToClipboard(const QString& text) {
  auto& scope = ViewScope::current();
  scope.container().read(urlLauncherProvider)->copyToClipboard(text);
  scope.snackBars().show(QStringLiteral("订单号已复制"), rt::Millis(2000));
}

void OrdersViewModel::complain() { appRouter().push(QStringLiteral("/customer-service")); }

// The plans tab replaces the stack: the order page goes away.
void OrdersViewModel::buyMembership() { appRouter().go(QStringLiteral("/subscription")); }

}  // namespace app
