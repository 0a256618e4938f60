// The feedback history against the stand-in server.
#include <QQuickItem>

#include "app/core/view/dialog_host.h"
#include "app/core/view/view_scope.h"
#include "app/features/feedback/feedback_history_view_model.h"
#include "feedback/feedback_fixture.h"

using namespace feedback_test;

class FeedbackHistoryTest : public StandInScreenFixture {
 protected:
  // Posts through the app's own client, not through the form, so that entries are stored before a
  // screen loads. The ASSERT returns from this helper alone; the calling test goes on after such a
  // failure.
  void sendFeedback(const QString& content, const nlohmann::json& images = nullptr) {
    nlohmann::json body{{"type", "其他问题"}, {"content", content.toStdString()}};
    // img_url is one string that holds JSON text, so the array is dumped before it goes into the
    // body. Without pictures the key is left out.
    if (!images.is_null()) body["img_url"] = images.dump();
    const auto answer =
        testing_support::await(app::DioClient::instance().post(QStringLiteral("/api/feedback_commit"), body));
    ASSERT_EQ(answer.errorCode, 0) << answer.toString().toStdString();
  }
  // Names such as tileContent occur in every row checked here, so the search starts at the tile of
  // the wanted row.
  QQuickItem* inTile(int row, const char* name) {
    return below(item(QStringLiteral("feedbackTile%1").arg(row)), QString::fromLatin1(name));
  }
};

TEST_F(FeedbackHistoryTest, ListsTheNewestFirstWithItsPictures) {
  const QString origin = rt::Settings::instance().text(QStringLiteral("qiniu_domain"));
  sendFeedback(QStringLiteral("A"));
  sendFeedback(QStringLiteral("B"), nlohmann::json::array({(origin + "/feedback/1_a.png").toStdString(),
                                                           (origin + "/feedback/1_b.png").toStdString()}));
  sendFeedback(QStringLiteral("C"));
  load(QStringLiteral("FeedbackHistoryScreen"));
  // Three entries were sent, so tile 2 is the last one to wait for.
  ASSERT_TRUE(waitUntil([&] { return item(QStringLiteral("feedbackTile2")) != nullptr; }, 10000));
  EXPECT_EQ(text(inTile(0, "tileContent")), "C");
  EXPECT_EQ(text(inTile(1, "tileContent")), "B");
  EXPECT_EQ(text(inTile(2, "tileContent")), "A");
  EXPECT_EQ(text(inTile(1, "tileStatus")), "已提交");
  EXPECT_TRUE(shown(inTile(1, "tileImages")));
  EXPECT_FALSE(shown(inTile(0, "tileImages")));
  EXPECT_FALSE(shown(inTile(1, "tileReply")));
  // Neither picture exists in the storage: both cells end on the broken icon.
  auto* cell = item(QStringLiteral("imageCell1"));  // only entry B has pictures
  ASSERT_NE(cell, nullptr);
  auto* broken = below(cell, QStringLiteral("brokenImage"));
  ASSERT_NE(broken, nullptr);
  EXPECT_TRUE(waitUntil([&] { return broken->isVisible(); }, 10000));

  // Cell 1 is the second picture of entry B, so the preview must carry 1_b.png and not the first
  // address.
  click(cell);
  ASSERT_TRUE(waitUntil([&] { return scope().dialogs().count() == 1; }));
  const auto preview = scope().dialogs().request(scope().dialogs().topId());
  EXPECT_EQ(preview->component, "ImagePreviewDialog");
  EXPECT_EQ(preview->properties.value("address").toString(), origin + "/feedback/1_b.png");
}

TEST_F(FeedbackHistoryTest, AFailureOffersRetryAndTheRetryLoadsAgain) {
  // The forced failure must be spent on the first load: the retry has to reach the regular answer,
  // which is an empty list because this test sends no feedback.
  force({{"path", "/api/feedback_list"}, {"code", 500}, {"msg", ""}});
  load(QStringLiteral("FeedbackHistoryScreen"));
  ASSERT_TRUE(waitUntil([&] { return shown(item(QStringLiteral("historyError"))); }, 10000));
  // The forced msg is empty, so this wording comes from the app and not from the server.
  EXPECT_EQ(text(item(QStringLiteral("historyErrorText"))), "加载失败，请稍后重试");
  click(item(QStringLiteral("historyErrorRetry")));
  ASSERT_TRUE(waitUntil([&] { return shown(item(QStringLiteral("historyEmpty"))); }, 10000));
  EXPECT_EQ(text(item(QStringLiteral("historyEmptyText"))), "暂无反馈记录");
  EXPECT_FALSE(shown(item(QStringLiteral("historyError"))));
}
