#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QQuickItem>

#include "app/core/view/dialog_host.h"
#include "app/core/view/page_guard.h"
#include "app/core/view/snack_bar_host.h"
#include "app/core/view/view_scope.h"
#include "support/event_loop.h"
#include "support/qml/qml_screen_fixture.h"

using app::DialogAnswer;
using app::DialogRequest;
using namespace std::chrono_literals;

namespace {

class ViewHostsTest : public testing_support::QmlScreenFixture {
 protected:
  void SetUp() override { load("KestrelApp"); }
};

DialogRequest ask(const QString& title, const QString& message, const QStringList& actions, bool dismissible = true) {
  DialogRequest r;
  r.title = title;
  r.message = message;
  r.actions = actions;
  r.dismissible = dismissible;
  return r;
}

// Requests are made outside the coroutine: g++ 12 cannot build string
// lists from literals inside one.
rt::Task<void> askTwice(app::DialogHost* host, DialogRequest first, DialogRequest second,
                        std::vector<DialogAnswer>* answers) {
  answers->push_back(co_await host->show(std::move(first)));
  answers->push_back(co_await host->show(std::move(second)));
}

TEST_F(ViewHostsTest, ADialogIsAwaitedForItsAnswer) {
  auto& dialogs = scope().dialogs();
  QAbstractItemModelTester rows(&dialogs, QAbstractItemModelTester::FailureReportingMode::Fatal);
  std::vector<DialogAnswer> answers;
  rt::fireAndForget(
      askTwice(&dialogs, ask("提示", "<b>纯文本</b>", {"取消", "确定"}), ask("第二个", "", {"好"}), &answers));

  ASSERT_TRUE(waitUntil([&] { return shown(item("dialogAction1")); }));
  EXPECT_EQ(text(item("dialogTitle")), "提示");
  EXPECT_EQ(text(item("dialogMessage")), "<b>纯文本</b>");
  EXPECT_EQ(item("dialogMessage")->property("textFormat").toInt(), Qt::PlainText);
  click(item("dialogAction1"));

  // The flow goes on to its next dialog.
  ASSERT_TRUE(waitUntil([&] { return answers.size() == 1 && text(item("dialogTitle")) == "第二个"; }));
  EXPECT_EQ(answers[0].action, 1);
  click(item("dialogAction0"));
  ASSERT_TRUE(waitUntil([&] { return answers.size() == 2; }));
  EXPECT_EQ(answers[1].action, 0);
  EXPECT_EQ(dialogs.count(), 0);
}

TEST_F(ViewHostsTest, OnlyDismissibleDialogsCloseOnDismiss) {
  auto& dialogs = scope().dialogs();
  const int progress = dialogs.open(ask("", "请稍候", {}, false));
  const int notice = dialogs.open(ask("", "知道了", {}));
  dialogs.dismiss(progress);
  dialogs.dismiss(notice);
  EXPECT_TRUE(dialogs.isOpen(progress));
  EXPECT_FALSE(dialogs.isOpen(notice));
  // The operation that opened it closes it.
  dialogs.close(progress);
  EXPECT_EQ(dialogs.count(), 0);
}

// A misspelt name fails the test that opens it; the user sees a plain
// dialog that can be closed, so the flow that awaits it goes on.
TEST_F(ViewHostsTest, AnUnknownDialogFailsTheTestAndShowsAPlainDialog) {
  auto& dialogs = scope().dialogs();
  DialogRequest request = ask("提示", "内容", {}, false);
  request.component = QStringLiteral("NoSuchDialog");
  int id = -1;
  EXPECT_NONFATAL_FAILURE(id = dialogs.open(request), "NoSuchDialog");
  const auto shownRequest = dialogs.request(id);
  ASSERT_TRUE(shownRequest);
  EXPECT_EQ(shownRequest->component, "MessageDialog");
  EXPECT_TRUE(shownRequest->dismissible);
  ASSERT_TRUE(waitUntil([&] { return shown(item("dialogAction0")); }));
  EXPECT_EQ(text(item("dialogMessage")), "内容");
  click(item("dialogAction0"));
  EXPECT_FALSE(dialogs.isOpen(id));
}

TEST_F(ViewHostsTest, SnackBarsShowOneAtATimeForTheirDuration) {
  auto& bars = scope().snackBars();
  bars.show("已复制");
  bars.show("第二条", 1000ms);
  ASSERT_TRUE(waitUntil([&] { return text(item("snackBarText")) == "已复制"; }));
  EXPECT_TRUE(bars.showing());
  EXPECT_EQ(bars.queued(), 1u);
  clock.advance(3999ms);
  EXPECT_EQ(bars.text(), "已复制");
  clock.advance(1ms);
  EXPECT_EQ(bars.text(), "第二条");
  ASSERT_TRUE(waitUntil([&] { return text(item("snackBarText")) == "第二条"; }));
  clock.advance(1000ms);
  EXPECT_FALSE(bars.showing());
}

rt::Task<void> guardedWork(QObject* page, app::DialogHost* host, DialogRequest request, int* stepsAfterAwait) {
  app::PageGuard<QObject> guard(page);
  co_await host->show(std::move(request));
  if (!guard) co_return;
  ++*stepsAfterAwait;
}

TEST_F(ViewHostsTest, APageClosedDuringAnAwaitIsNotTouchedAgain) {
  auto& dialogs = scope().dialogs();
  auto page = std::make_unique<QObject>();
  int steps = 0;
  rt::fireAndForget(guardedWork(page.get(), &dialogs, ask("", "确定吗？", {"确定"}), &steps));
  page.reset();
  dialogs.answer(dialogs.topId(), 0);
  testing_support::drainEvents();
  EXPECT_EQ(steps, 0);
}

TEST(RequestGeneration, OnlyTheLatestTicketCounts) {
  app::RequestGeneration gen;
  const auto first = gen.next();
  const auto second = gen.next();
  EXPECT_FALSE(gen.isCurrent(first));
  EXPECT_TRUE(gen.isCurrent(second));
  gen.invalidate();
  EXPECT_FALSE(gen.isCurrent(second));
}

}  // namespace
