// The notifications page against the stand-in server: the official
// bulletins and the user's own feedback.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QQuickItem>
#include <QStandardPaths>
#include <nlohmann/json.hpp>

#include "app/core/network/dio_client.h"
#include "app/core/network/dio_client_provider.h"
#include "app/features/notifications_page/bulletin_card_model.h"
#include "app/features/notifications_page/notifications_view_model.h"
#include "runtime/settings.h"
#include "support/event_loop.h"
#include "support/guest_api_client.h"
#include "support/qml/qml_screen_fixture.h"
#include "support/stand_in_suite.h"

namespace {

// Runs each page test as a signed-in guest. The page and the helpers share one client instance, so
// feedback sent by a test belongs to the user whose messages the page then lists.
class NotificationsScreenTest : public testing_support::StandInSuite<testing_support::QmlScreenFixture> {
 protected:
  void SetUp() override {
    StandInSuite::SetUp();
    // A skip or fatal failure in the base SetUp only returns from that function, so it has to be
    // checked here before a sign-in is tried.
    if (IsSkipped() || HasFatalFailure()) return;
    QStandardPaths::setTestModeEnabled(true);
    // The sign-in reports failure as text; an empty string means that it worked.
    const QString error = testing_support::signInAsGuest(app::DioClient::instance(), QStringLiteral("qz_notices"));
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    // Has to be in place before a test calls open(), since the page takes its client from this
    // provider.
    overrides.push_back(app::dioClientProvider.overrideWithValue(&app::DioClient::instance()));
  }

  void force(const nlohmann::json& order) {
    server().hook("POST", QStringLiteral("force"), QByteArray::fromStdString(order.dump()));
  }
  void sendFeedback(const QString& content, const char* type = "连接问题") {
    const auto answer = testing_support::await(app::DioClient::instance().post(
        QStringLiteral("/api/feedback_commit"), nlohmann::json{{"type", type}, {"content", content.toStdString()}}));
    ASSERT_EQ(answer.errorCode, 0) << answer.toString().toStdString();
  }
  // Loads the page anew and finds its view model by object name. Callers take the pointer again
  // after each opening, and check it since the result of load() is not looked at.
  app::NotificationsViewModel* open() {
    load(QStringLiteral("NotificationsScreen"));
    return object<app::NotificationsViewModel>(QStringLiteral("notificationsViewModel"));
  }
};

TEST_F(NotificationsScreenTest, OfficialTabShowsTheBulletinsAndMyMessagesTheFeedbackNewestFirst) {
  sendFeedback(QStringLiteral("第一条"));
  // The second one the operator has answered.
  const auto mine = testing_support::await(app::DioClient::instance().get(QStringLiteral("/api/feedback_list")));
  // Exactly one entry shows that this guest started without feedback. Its user_id is needed to
  // store the second entry for the same user.
  ASSERT_TRUE(mine.data && mine.data->size() == 1) << mine.toString().toStdString();
  // Status 2 together with a reply is shown as 已回复, while the entry sent by the test itself shows
  // 已提交.
  const nlohmann::json answered{{"user_id", (*mine.data)[0]["user_id"]},
                                {"type", "充值问题"},
                                {"content", "第二条"},
                                {"status", 2},
                                {"reply", "已为您补发"}};
  server().hook("POST", QStringLiteral("feedback"), QByteArray::fromStdString(answered.dump()));
  auto* vm = open();
  ASSERT_NE(vm, nullptr);
  ASSERT_TRUE(waitUntil([&] { return !vm->loading(); }, 10000));
  EXPECT_EQ(vm->tab(), 0);
  ASSERT_GT(vm->bulletins()->rowCount(), 0);
  EXPECT_TRUE(shown(item(QStringLiteral("bulletinCard0"))));
  // The stand-in's empty bulletin is left out.
  for (int row = 0; row < vm->bulletins()->rowCount(); ++row) {
    const auto index = vm->bulletins()->index(row);
    EXPECT_FALSE(vm->bulletins()->data(index, app::BulletinCardModel::ContentRole).toString().isEmpty());
  }
  EXPECT_FALSE(item(QStringLiteral("myMessagesList")));  // not asked for before its tab opens

  click(item(QStringLiteral("notificationTab1")));
  // Waiting for tile 1 means that both entries have arrived. The newer one, 第二条, must be tile 0.
  ASSERT_TRUE(waitUntil([&] { return item(QStringLiteral("feedbackTile1")) != nullptr; }, 10000));
  EXPECT_EQ(text(below(item(QStringLiteral("feedbackTile0")), QStringLiteral("tileContent"))), "第二条");
  EXPECT_EQ(text(below(item(QStringLiteral("feedbackTile0")), QStringLiteral("tileStatus"))), "已回复");
  EXPECT_EQ(text(below(item(QStringLiteral("feedbackTile1")), QStringLiteral("tileStatus"))), "已提交");
  // The reply is part of the record but is not visible in the tile at this point.
  EXPECT_FALSE(shown(below(item(QStringLiteral("feedbackTile0")), QStringLiteral("tileReply"))));
  EXPECT_FALSE(shown(item(QStringLiteral("bulletinList"))));
}

TEST_F(NotificationsScreenTest, AFailedBulletinFetchIsAskedForAgainOnTheNextOpening) {
  // With an empty message the page falls back to its own text, 获取公告失败, behind the prefix
  // "Exception: ".
  force({{"path", "/api/bulletin_list"}, {"code", 500}, {"msg", ""}});
  auto* vm = open();
  ASSERT_TRUE(waitUntil([&] { return !vm->loading(); }, 10000));
  EXPECT_EQ(vm->errorText(), "Exception: 获取公告失败");
  EXPECT_TRUE(shown(item(QStringLiteral("bulletinError"))));
  EXPECT_EQ(text(item(QStringLiteral("bulletinErrorText"))), "Exception: 获取公告失败");

  vm = open();  // the page opened again: the failure was not kept
  ASSERT_TRUE(waitUntil([&] { return !vm->loading(); }, 10000));
  EXPECT_EQ(vm->errorText(), "");
  EXPECT_GT(vm->bulletins()->rowCount(), 0);

  // A success is kept: a third opening asks nothing.
  force({{"path", "/api/bulletin_list"}, {"code", 500}, {"msg", ""}});
  vm = open();
  // Checked without waiting: a kept result is there at once, whereas a new request would be
  // loading or run into the forced error.
  EXPECT_FALSE(vm->loading());
  EXPECT_GT(vm->bulletins()->rowCount(), 0);
}

// Needs neither server nor page, so it is a plain test on the model alone.
TEST(BulletinCards, ColoursBadgesAndDates) {
  app::BulletinCardModel model;
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  // The year 812 checks that dates are padded to four digits, giving 0812-03-04.
  app::BulletinItem renewal{QStringLiteral("会员即将到期"), QStringLiteral("续费"),
                            QDateTime(QDate(812, 3, 4), QTime(8, 0)), app::BulletinType::vipRenewal};
  // With no title and no date, the card falls back to the title 公告 and an empty date text.
  app::BulletinItem plain{QString(), QStringLiteral("维护"), std::nullopt, app::BulletinType::normal};
  model.setItems({renewal, plain});
  const auto at = [&](int row, int role) { return model.data(model.index(row), role).toString(); };
  EXPECT_EQ(at(0, app::BulletinCardModel::BadgeRole), "VIP续费");
  EXPECT_EQ(at(0, app::BulletinCardModel::AccentRole), "#F59E0B");
  EXPECT_EQ(at(0, app::BulletinCardModel::DateRole), "0812-03-04");
  EXPECT_EQ(at(1, app::BulletinCardModel::BadgeRole), "系统公告");
  EXPECT_EQ(at(1, app::BulletinCardModel::AccentRole), "#3B82F6");
  EXPECT_EQ(at(1, app::BulletinCardModel::DateRole), "");
  EXPECT_EQ(at(1, app::BulletinCardModel::TitleRole), "公告");
  // Going from two items to one and then to none checks that rows are removed with proper signals,
  // and that row 0 no longer shows the badge of the renewal item.
  model.setItems({plain});
  ASSERT_EQ(model.rowCount(), 1);
  EXPECT_EQ(at(0, app::BulletinCardModel::BadgeRole), "系统公告");
  model.setItems({});
  EXPECT_EQ(model.rowCount(), 0);
}

}  // namespace
