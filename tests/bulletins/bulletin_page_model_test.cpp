#include <gtest/gtest.h>

#include <QAbstractItemModelTester>

#include "app/features/home/bulletins/bulletin_page_model.h"

using app::BulletinItem;
using app::BulletinPageModel;
using app::BulletinType;

// One banner page a bulletin; a renewal page shows its fixed title and a
// default line when the bulletin has none.
TEST(BulletinPageModel, OnePageABulletinWithTheTextsItShows) {
  BulletinPageModel model;
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  const BulletinItem renewal{QStringLiteral("会员即将到期"), QString(), std::nullopt, BulletinType::vipRenewal};
  const BulletinItem plain{QStringLiteral("维护通知"), QStringLiteral("今晚维护"), std::nullopt, BulletinType::normal};
  const auto at = [&](int row, int role) { return model.data(model.index(row), role); };

  model.setItems({renewal, plain});
  ASSERT_EQ(model.rowCount(), 2);
  EXPECT_TRUE(at(0, BulletinPageModel::RenewalRole).toBool());
  EXPECT_EQ(at(0, BulletinPageModel::TitleRole).toString(), "VIP到期提醒");
  EXPECT_EQ(at(0, BulletinPageModel::SubtitleRole).toString(), "您的会员即将到期，及时续费");
  EXPECT_FALSE(at(1, BulletinPageModel::RenewalRole).toBool());
  EXPECT_EQ(at(1, BulletinPageModel::TitleRole).toString(), "维护通知");
  EXPECT_EQ(at(1, BulletinPageModel::SubtitleRole).toString(), "今晚维护");

  // A list that arrives later replaces the pages.
  model.setItems({plain});
  ASSERT_EQ(model.rowCount(), 1);
  EXPECT_EQ(at(0, BulletinPageModel::TitleRole).toString(), "维护通知");
  model.setItems({});
  EXPECT_EQ(model.rowCount(), 0);
  EXPECT_FALSE(at(0, BulletinPageModel::TitleRole).isValid());
}
