/*
 * Feeds order JSON through the list parser into the row model and reads back what a view would get
 * from each role: plain texts, a colour and an image address.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>

#include "app/features/orders/order_row_model.h"
#include "app/features/orders/providers/order_list.h"

using app::OrderList;
using app::OrderRowModel;

TEST(OrderRowModelTest, CardsInListOrder) {
  OrderRowModel model;
  // Stays attached for the whole test, so both setOrders calls are also checked against the item
  // model contract; in Fatal mode a breach aborts the run.
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  const auto items = nlohmann::json::parse(R"([
      {"order_id": "QS2", "name": "SVIP 月卡", "pay_price": "39.9", "pay_status": 1, "pay_type": "alipay"},
      {"order_id": "QS1", "name": "VIP 月卡", "pay_price": 25, "pay_status": 0, "pay_type": "wechat"}])");
  model.setOrders(OrderList::parseOrders(items, QDateTime::currentDateTime()));
  ASSERT_EQ(model.rowCount(), 2);
  const auto at = [&](int row, int role) { return model.data(model.index(row), role); };
  EXPECT_EQ(at(0, OrderRowModel::OrderIdRole).toString(), "QS2");
  EXPECT_EQ(at(0, OrderRowModel::StatusRole).toString(), "已支付");
  EXPECT_EQ(at(0, OrderRowModel::StatusColorRole).value<QColor>(), QColor(0x16, 0xA3, 0x4A));
  // This price arrives as the number 25 and the other as the text "39.9"; the amount gets its sign
  // and two decimals here, ¥25.00.
  EXPECT_EQ(at(1, OrderRowModel::AmountRole).toString(), "¥25.00");
  EXPECT_EQ(at(1, OrderRowModel::MethodImageRole).toString(), "qrc:/assets/images/pay_wechat.png");
  model.setOrders({});
  EXPECT_EQ(model.rowCount(), 0);
}
