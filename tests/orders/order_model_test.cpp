/*
 * Checks how a server order becomes an OrderModel and how orderCardLook turns that into the texts
 * and image of a card. Parsing does not fail on odd values: each unusable field gets a default,
 * and elements that are not objects are left out of a list. The time of reading is passed in as an
 * argument, so the fallback for the purchase time can be compared exactly.
 */
#include <gtest/gtest.h>

#include "app/features/orders/order_row_model.h"
#include "app/features/orders/providers/order_list.h"
#include "support/local_zone.h"

using app::OrderList;
using app::OrderModel;
using app::OrderStatus;
using app::PaymentMethod;

namespace {

// A fixed reading time. Orders parsed without a usable date all get this value, which also lets
// two of them compare equal.
const QDateTime kNow = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000, Qt::LocalTime);

OrderModel parse(const char* json) { return OrderList::_parseOrder(nlohmann::json::parse(json), kNow); }

}  // namespace

TEST(OrderModelTest, TheServersExampleOrder) {
  // The numeric order_id becomes text and fills both id and orderId. The price text "39.9" is
  // shown with two decimals, and the status "1" counts the same as the number 1.
  const auto o = parse(R"({"order_id": 202405010001, "name": "SVIP 月卡", "pay_price": "39.9",
                           "pay_status": "1", "pay_type": "alipay", "created_at": "2024-05-01 12:30:45"})");
  EXPECT_EQ(o.id, "202405010001");
  EXPECT_EQ(o.orderId, "202405010001");
  EXPECT_EQ(o.title, "SVIP 月卡");
  const auto look = app::orderCardLook(o);
  EXPECT_EQ(look.amountText, "¥39.90");
  EXPECT_EQ(look.statusText, "已支付");
  EXPECT_EQ(look.methodText, "支付宝");
  EXPECT_EQ(look.methodImage, "qrc:/assets/images/pay_ali.png");
  EXPECT_EQ(look.timeText, "购买时间：2024-05-01 12:30:45");
}

TEST(OrderModelTest, AmountFromNumbersAndTexts) {
  // Texts are trimmed and read as numbers, so " 8.5 " gives 8.50. Whatever is no usable number
  // gives 0.00, including "nan", which many number parsers would accept. The 0.005 case expects
  // rounding up to 0.01.
  struct Case {
    const char* json;
    const char* shown;
  } cases[] = {
      {R"({"pay_price": 19.9})", "¥19.90"}, {R"({"pay_price": "19.90"})", "¥19.90"},
      {R"({"pay_price": 25})", "¥25.00"},   {R"({"pay_price": " 8.5 "})", "¥8.50"},
      {R"({"pay_price": "abc"})", "¥0.00"}, {R"({"pay_price": ""})", "¥0.00"},
      {R"({"pay_price": null})", "¥0.00"},  {R"({})", "¥0.00"},
      {R"({"pay_price": "nan"})", "¥0.00"}, {R"({"pay_price": [1]})", "¥0.00"},
      {R"({"pay_price": 0.005})", "¥0.01"},
  };
  for (const auto& c : cases) EXPECT_EQ(app::orderCardLook(parse(c.json)).amountText, c.shown) << c.json;
  // Number and text must give the same amount. The other fields are equal because both orders take
  // the same defaults and the same kNow.
  EXPECT_EQ(parse(R"({"pay_price": 19.9})"), parse(R"({"pay_price": "19.9"})"));
}

TEST(OrderModelTest, StatusAndPaymentMethod) {
  // Only 1 or "1" means paid; 2 and "paid" stay pending. The payment type is matched exactly, so
  // "Alipay" with a capital letter falls back to wechat, and so does "card".
  struct Case {
    const char* json;
    OrderStatus status;
    PaymentMethod method;
  } cases[] = {
      {R"({"pay_status": 1, "pay_type": "alipay"})", OrderStatus::paid, PaymentMethod::alipay},
      {R"({"pay_status": "1", "pay_type": "wechat"})", OrderStatus::paid, PaymentMethod::wechat},
      {R"({"pay_status": 0, "pay_type": "Alipay"})", OrderStatus::pending, PaymentMethod::wechat},
      {R"({"pay_status": 2, "pay_type": "card"})", OrderStatus::pending, PaymentMethod::wechat},
      {R"({"pay_status": "paid"})", OrderStatus::pending, PaymentMethod::wechat},
      {R"({"pay_status": null, "pay_type": null})", OrderStatus::pending, PaymentMethod::wechat},
  };
  for (const auto& c : cases) {
    const auto o = parse(c.json);
    EXPECT_EQ(o.status, c.status) << c.json;
    EXPECT_EQ(o.paymentMethod, c.method) << c.json;
  }
}

TEST(OrderModelTest, PurchaseTimeFallsBackToTheReadingTime) {
  // A time without a zone is taken as local. One with an offset is converted: 12:30:45+08:00 is
  // 04:30:45 in UTC. A bare number such as 1714537845 is not read as a timestamp and gives kNow.
  struct Case {
    const char* json;
    QDateTime expected;
  } cases[] = {
      {R"({"created_at": "2024-05-01 12:30:45"})", QDateTime(QDate(2024, 5, 1), QTime(12, 30, 45), Qt::LocalTime)},
      {R"({"created_at": "2024-05-01T12:30:45"})", QDateTime(QDate(2024, 5, 1), QTime(12, 30, 45), Qt::LocalTime)},
      {R"({"created_at": "2024-05-01T04:30:45Z"})", QDateTime(QDate(2024, 5, 1), QTime(4, 30, 45), Qt::UTC)},
      {R"({"created_at": "2024-05-01 12:30:45+08:00"})", QDateTime(QDate(2024, 5, 1), QTime(4, 30, 45), Qt::UTC)},
      {R"({"created_at": "last week"})", kNow},
      {R"({"created_at": 1714537845})", kNow},
      {R"({"created_at": null})", kNow},
      {R"({})", kNow},
  };
  // QDateTime compares moments, so a parsed time matches even if it is held in another zone than
  // the expected one.
  for (const auto& c : cases) EXPECT_EQ(parse(c.json).purchaseTime, c.expected) << c.json;
}

// A time with a zone is shown in local time, not in the zone it came in.
TEST(OrderModelTest, ZonedTimesAreShownInLocalTime) {
  // Has to stay in scope until the card text is made, since that is where the conversion happens:
  // 04:30:45 UTC plus eight hours gives 12:30:45.
  testing_support::LocalZone shanghai("Asia/Shanghai");
  const auto o = parse(R"({"created_at": "2024-05-01T04:30:45Z"})");
  EXPECT_EQ(app::orderCardLook(o).timeText, "购买时间：2024-05-01 12:30:45");
}

TEST(OrderModelTest, ChipsOfEveryStatusAndLabelsOfEveryMethod) {
  // The fields are set directly because the parsing cases above do not lead to cancelled, expired
  // or card.
  OrderModel o;
  const std::pair<OrderStatus, const char*> chips[] = {{OrderStatus::paid, "已支付"},
                                                       {OrderStatus::pending, "待支付"},
                                                       {OrderStatus::cancelled, "已取消"},
                                                       {OrderStatus::expired, "已过期"}};
  for (const auto& [status, text] : chips) {
    o.status = status;
    EXPECT_EQ(app::orderCardLook(o).statusText, text);
  }
  const std::pair<PaymentMethod, const char*> methods[] = {
      {PaymentMethod::wechat, "微信支付"}, {PaymentMethod::alipay, "支付宝"}, {PaymentMethod::card, "银行卡"}};
  for (const auto& [method, text] : methods) {
    o.paymentMethod = method;
    EXPECT_EQ(app::orderCardLook(o).methodText, text);
  }
  o.paymentMethod = PaymentMethod::card;
  // Card has a label of its own but shares the wechat image.
  EXPECT_EQ(app::orderCardLook(o).methodImage, "qrc:/assets/images/pay_wechat.png");
}

TEST(OrderModelTest, TextFormJsonFormAndList) {
  const auto o = parse(R"({"order_id": "QS1", "name": "VIP 月卡", "pay_price": "25.00", "pay_status": 0,
                           "pay_type": "wechat", "created_at": "2024-05-01T04:30:45Z"})");
  // The text form drops trailing zeros, so "25.00" appears as 25, and the time is written in UTC
  // with milliseconds.
  EXPECT_EQ(o.toString(), QStringLiteral("OrderModel(id: QS1, orderId: QS1, title: VIP 月卡, amount: 25, "
                                         "status: OrderStatus.pending, paymentMethod: PaymentMethod.wechat, "
                                         "purchaseTime: 2024-05-01T04:30:45.000Z)"));
  EXPECT_EQ(o.toJson(), nlohmann::json::parse(R"({"id": "QS1", "orderId": "QS1", "title": "VIP 月卡", "amount": 25.0,
      "status": "pending", "paymentMethod": "wechat", "purchaseTime": "2024-05-01T04:30:45.000Z"})"));
  // The 1 and the null are skipped without ending the list, and the orders around them keep their
  // sequence.
  const auto list =
      OrderList::parseOrders(nlohmann::json::parse(R"([{"order_id": "a"}, 1, null, {"order_id": "b"}])"), kNow);
  ASSERT_EQ(list.size(), 2);
  EXPECT_EQ(list[0].id, "a");
  EXPECT_EQ(list[1].id, "b");
  // Equal orders must have equal hashes. Both are parsed with the same kNow, as their purchase
  // times would differ otherwise.
  EXPECT_EQ(qHash(list[0]), qHash(OrderList::_parseOrder(nlohmann::json::parse(R"({"order_id": "a"})"), kNow)));
}
