#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>

#include "app/core/network/dio_client_provider.h"
#include "app/core/router/app_router.h"
#include "app/core/view/snack_bar_host.h"
#include "app/core/view/view_scope.h"
#include "app/features/orders/orders_view_model.h"
#include "runtime/settings.h"
#include "support/event_loop.h"
#include "support/guest_api_client.h"
#include "support/qml/qml_screen_fixture.h"
#include "support/stand_in_suite.h"

using app::OrdersViewModel;
using testing_support::await;

// The order page of a guest with orders on the stand-in server.
class OrdersScreenTest : public testing_support::StandInSuite<testing_support::QmlScreenFixture> {
 protected:
  // The preferences and the client override are set here, ahead of any load of the page, so that
  // it starts as a signed-in guest who is past onboarding.
  void SetUp() override {
    StandInSuite::SetUp();
    // A skip or fatal failure in the base SetUp returns only from that call, so it has to be
    // checked before the server is used.
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_EQ(testing_support::signInAsGuest(client, QStringLiteral("qz_orders_1")), "");
    overrides.push_back(app::dioClientProvider.overrideWithValue(&client));
    prefs->setBool("onboarding_completed", true);
    prefs->setBool("auth_logged_in", true);
  }

  // An order of plan `plan` through `channel`; its id.
  QString order(int plan, const char* channel) {
    // Anything but an object with an order_id gives an empty string, which the caller can test
    // with isEmpty().
    const auto answer =
        await(client.post(QStringLiteral("/api/pay_client"), nlohmann::json{{"vip_id", plan}, {"pay_type", channel}}));
    return answer.data && answer.data->is_object()
               ? QString::fromStdString(answer.data->value("order_id", std::string()))
               : QString();
  }
  OrdersViewModel* open() {
    load("OrdersScreen");
    auto* vm = object<OrdersViewModel>("ordersViewModel");
    // Without this wait a test would read the page while its request is still running. A null view
    // model is passed on, so callers assert on the result first.
    if (vm) waitUntil([&] { return !vm->loading(); });
    return vm;
  }
  QString child(const QString& item, const char* name) {
    // The parameter hides the method of the same name, hence this->. A missing row yields a text
    // such as "<no orderItem0>", so a failed comparison names the item.
    auto* it = this->item(item);
    return it ? text(it->findChild<QQuickItem*>(QString::fromLatin1(name))) : QStringLiteral("<no %1>").arg(item);
  }
  QString snack() { return scope().snackBars().showing() ? scope().snackBars().text() : QString(); }

  // The page is given this same client, so the orders placed through order() belong to the guest
  // whose list it shows.
  app::DioClient client;
};

TEST_F(OrdersScreenTest, ListsTheOrdersNewestFirst) {
  const QString first = order(4, "alipay");
  ASSERT_FALSE(first.isEmpty());
  // Marks only the first order as paid, so the two rows must differ in status as well as in
  // position, price and method.
  server().hook("POST", QStringLiteral("order_paid"), QByteArray("{\"oid\":\"") + first.toUtf8() + "\"}");
  const QString second = order(1, "wechat");
  auto* vm = open();
  ASSERT_TRUE(vm);
  ASSERT_TRUE(shown(item("orderList")));
  EXPECT_EQ(child("orderItem0", "orderId"), second);
  EXPECT_EQ(child("orderItem0", "orderTitle"), "VIP 月卡");
  EXPECT_EQ(child("orderItem0", "orderStatus"), "待支付");
  EXPECT_EQ(child("orderItem0", "orderAmount"), "¥25.00");
  EXPECT_EQ(child("orderItem0", "orderMethod"), "微信支付");
  EXPECT_EQ(child("orderItem1", "orderId"), first);
  EXPECT_EQ(child("orderItem1", "orderStatus"), "已支付");
  EXPECT_EQ(child("orderItem1", "orderAmount"), "¥39.90");
  EXPECT_EQ(child("orderItem1", "orderMethod"), "支付宝");
  // The time depends on when the test runs, so only the label and the "20" that begins the year
  // are compared.
  EXPECT_TRUE(child("orderItem1", "orderTime").startsWith(QStringLiteral("购买时间：20")));
  EXPECT_FALSE(shown(item("emptyOrders")));
}

TEST_F(OrdersScreenTest, CopyPutsExactlyTheOrderIdOnTheClipboard) {
  const QString id = order(2, "wechat");
  auto* vm = open();
  ASSERT_TRUE(vm);
  // A known earlier text shows that the click replaced the clipboard rather than finding the id
  // already there.
  QGuiApplication::clipboard()->setText(QStringLiteral("before"));
  click(item("orderItem0")->findChild<QQuickItem*>("orderCopy"));
  EXPECT_EQ(QGuiApplication::clipboard()->text(), id);
  EXPECT_EQ(snack(), "订单号已复制");
  // Shown for two seconds on the container's clock.
  clock.advance(rt::Millis(1900));
  EXPECT_EQ(snack(), "订单号已复制");
  // 1900 + 200 = 2100 ms, just past the two seconds, so the message must be gone.
  clock.advance(rt::Millis(200));
  EXPECT_EQ(snack(), "");
}

TEST_F(OrdersScreenTest, AFailureShowsRetryInsteadOfAnEmptyHistory) {
  order(1, "wechat");
  // The retry below succeeds without withdrawing this hook, so the forced answer does not outlast
  // the first load.
  server().hook("POST", QStringLiteral("force"), R"({"path": "/api/order_list", "code": 500, "msg": "服务器繁忙"})");
  auto* vm = open();
  ASSERT_TRUE(vm);
  EXPECT_EQ(vm->errorText(), "加载失败: Exception: 服务器繁忙");
  EXPECT_TRUE(shown(item("ordersError")));
  EXPECT_FALSE(shown(item("emptyOrders")));
  click(item("ordersRetry"));
  // Both conditions are needed: right after the click, loading() alone could still be false from
  // the failed attempt.
  ASSERT_TRUE(waitUntil([&] { return !vm->loading() && shown(item("orderList")); }));
  EXPECT_EQ(vm->errorText(), "");
  EXPECT_TRUE(item("orderItem0"));
}

TEST_F(OrdersScreenTest, NoOrdersShowTheEmptyViewWithItsTwoWays) {
  auto* vm = open();
  ASSERT_TRUE(vm);
  EXPECT_TRUE(vm->empty());
  EXPECT_TRUE(shown(item("emptyOrders")));
  EXPECT_FALSE(shown(item("ordersError")));
  click(item("ordersEmptyComplain"));
  ASSERT_TRUE(waitUntil([&] { return scope().router().location() == "/customer-service"; }));
  click(item("ordersBuy"));
  ASSERT_TRUE(waitUntil([&] { return scope().router().location() == "/subscription"; }));
  // After two moves the stack holds a single page, so these buttons replace the location instead
  // of piling pages up.
  EXPECT_EQ(scope().router().stack().size(), 1u);
}

// A success without a list (data null, or the JSON text of a list) reads
// like the list itself.
TEST_F(OrdersScreenTest, DataAsJsonTextOrNull) {
  // Here data is a string that has to be parsed a second time. Its numbers are accepted too: the
  // id 7 reads as "7" and the price 9 as ¥9.00.
  server().hook("POST", QStringLiteral("force"),
                R"({"path": "/api/order_list", "code": 0, "data": "[{\"order_id\": 7, \"pay_price\": 9}]"})");
  auto* vm = open();
  ASSERT_TRUE(vm);
  EXPECT_EQ(child("orderItem0", "orderId"), "7");
  EXPECT_EQ(child("orderItem0", "orderAmount"), "¥9.00");

  // The page closes (its list goes with it) and opens again.
  server().hook("POST", QStringLiteral("force"), R"({"path": "/api/order_list", "code": 0, "data": null})");
  // Clearing the source and draining the events lets deferred deletion finish before the page
  // loads again. The old vm pointer belongs to the closed page and is looked up anew below.
  view().setSource(QUrl());
  testing_support::drainEvents();
  load("OrdersScreen");
  vm = object<OrdersViewModel>("ordersViewModel");
  ASSERT_TRUE(vm && waitUntil([&] { return !vm->loading(); }));
  EXPECT_TRUE(vm->empty());
}
