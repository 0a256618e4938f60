// The payment and its confirmation: create the order, open the payment page
// in the browser, and ask the server about the order when the user returns.
#include <QUrl>

#include "app/core/network/dio_client.h"
#include "app/core/network/dio_client_provider.h"
#include "app/core/network/json_payload.h"
#include "app/core/view/dialog_host.h"
#include "app/core/view/snack_bar_host.h"
#include "app/core/view/view_scope.h"
#include "app/features/auth/state/auth.h"
#include "app/features/common/web_address.h"
#include "app/features/subscription/providers/pay_channels_provider.h"
#include "app/features/subscription/providers/vip_types_provider.h"
#include "app/features/subscription/view/subscription_view_model.h"
#include "app/features/update/url_launcher.h"
#include "runtime/clock.h"
#include "runtime/provider/provider_container.h"

using namespace std::chrono_literals;

namespace app {

namespace {

constexpr int kConfirmTries = 5;

DialogRequest progressDialog(const QString& text) {
  DialogRequest r;
  r.component = QStringLiteral("PaymentProgressDialog");
  r.message = text;
  r.dismissible = false;
  return r;
}

bool isOk(int code) { return code == 0 || code == 200; }

bool statusIsPaid(const nlohmann::json& object) {
  const auto it = object.find("status");
  if (it == object.end()) return false;
  if (it->is_number_integer()) return it->get<std::int64_t>() == 1;
  if (it->is_string()) {
    bool ok = false;
    const qlonglong n = QString::fromStdString(it->get<std::string>()).toLongLong(&ok);
    return ok && n == 1;
  }
  return false;
}

}  // namespace

rt::Task<void> SubscriptionViewModel::_startPayment(QPointer<SubscriptionViewModel> self) {
  auto& scope = ViewScope::current();
  auto& c = scope.container();
  const auto planId = c.read(selectedVipPlanIdProvider);
  const auto key = c.read(selectedPayChannelKeyProvider);
  if (!planId || !key || key->isEmpty()) {
    scope.snackBars().show(QStringLiteral("请选择套餐和支付方式后再试"));
    co_return;
  }
  const int progress = scope.dialogs().open(progressDialog(QStringLiteral("正在创建订单...")));
  QString payUrl;
  QString orderId;
  try {
    const nlohmann::json body{{"vip_id", *planId}, {"pay_type", key->toStdString()}};
    auto request = c.read(dioClientProvider)->post(QStringLiteral("/api/pay_client"), body);
    const auto answer = co_await std::move(request);
    // The dialog belongs to the root host, not to the page: it must close
    // even when the page went away meanwhile, or it would block the window.
    scope.dialogs().close(progress);
    if (!self) co_return;
    if (!isOk(answer.errorCode)) {
      scope.snackBars().show(QStringLiteral("下单失败,请稍后重试"));
      co_return;
    }
    if (const auto data = payloadObject(answer.data)) {
      payUrl = jsonText(*data, "pay_url");
      orderId = jsonText(*data, "order_id");
    }
  } catch (...) {
    scope.dialogs().close(progress);
    if (self) scope.snackBars().show(QStringLiteral("网络错误,请稍后重试"));
    co_return;
  }
  if (payUrl.isEmpty()) {
    scope.snackBars().show(QStringLiteral("支付链接无效"));
    co_return;
  }
  const QUrl url(payUrl, QUrl::StrictMode);
  if (!url.isValid()) {
    scope.snackBars().show(QStringLiteral("网络错误,请稍后重试"));
    co_return;
  }
  // The address is the server's: the browser gets only https, or http to
  // this machine, never a script or file address.
  if (!isAllowedWebAddress(payUrl)) {
    scope.snackBars().show(QStringLiteral("支付链接无效"));
    co_return;
  }
  co_await rt::sleepFor(c.clock(), 50ms);
  if (!self) co_return;
  if (!orderId.isEmpty()) {
    self->pendingOrderId_ = orderId;
    self->awaitingPaymentReturn_ = true;
    self->pendingSince_ = c.clock().now();
  }
  c.read(urlLauncherProvider)->openExternal(url);
}

rt::Task<bool> SubscriptionViewModel::orderIsPaid(QString orderId) {
  auto& c = ViewScope::current().container();
  try {
    const nlohmann::json body{{"oid", orderId.toStdString()}};
    auto request = c.read(dioClientProvider)->post(QStringLiteral("/api/order_query"), body);
    const auto answer = co_await std::move(request);
    if (!isOk(answer.errorCode)) co_return false;
    const auto data = payloadObject(answer.data);
    co_return data&& statusIsPaid(*data);
  } catch (...) {
    co_return false;
  }
}

rt::Task<void> SubscriptionViewModel::refreshUser() {
  try {
    auto auth = ViewScope::current().container().notifier(authProvider);
    auto refresh = auth->refreshUserInfo();
    co_await std::move(refresh);
  } catch (...) {
    // The membership shows on the next refresh; nothing to tell the user.
  }
}

rt::Task<void> SubscriptionViewModel::_startOrderVerification(QPointer<SubscriptionViewModel> self, QString orderId) {
  if (!self) co_return;
  auto& scope = ViewScope::current();
  auto& c = scope.container();
  self->verifyingOrder_ = true;
  const int progress = scope.dialogs().open(progressDialog(QStringLiteral("正在确认订单...")));
  bool paid = false;
  for (int i = 0; i < kConfirmTries && !paid; ++i) {
    auto query = orderIsPaid(orderId);
    paid = co_await std::move(query);
    if (!paid) co_await rt::sleepFor(c.clock(), 1s);
    if (!self) break;
  }
  scope.dialogs().close(progress);
  if (!self) co_return;
  self->verifyingOrder_ = false;
  const bool stillThisOrder = self->pendingOrderId_ == orderId;
  if (paid) {
    if (stillThisOrder) self->awaitingPaymentReturn_ = false;
    DialogRequest done;
    done.component = QStringLiteral("PaymentSuccessDialog");
    done.title = QStringLiteral("支付成功");
    done.message = QStringLiteral("您的订单已支付成功。");
    done.actions = QStringList{QStringLiteral("知道了")};
    auto shown = scope.dialogs().show(std::move(done));
    co_await std::move(shown);
    auto refresh = refreshUser();
    co_await std::move(refresh);
    if (self && self->pendingOrderId_ == orderId) self->pendingOrderId_.reset();
    co_return;
  }
  // Not confirmed is not failed: the user may still be paying in the
  // browser. Keep the order and look again on later returns for a while.
  scope.snackBars().show(QStringLiteral("支付结果暂未确认，请稍后在“我的订单”中查看"));
  if (stillThisOrder && c.clock().now() - self->pendingSince_ >= kPendingWindow) {
    self->awaitingPaymentReturn_ = false;
    self->pendingOrderId_.reset();
  }
  auto refresh = refreshUser();
  co_await std::move(refresh);
}

}  // namespace app
