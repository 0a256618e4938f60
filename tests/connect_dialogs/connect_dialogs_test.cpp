/*
 * Opens the connect prompts, the snack bar and the connection tips screen in a QML window, sends
 * real clicks, and checks both what is drawn and what the caller gets back. The dialog tests start
 * a coroutine that stays suspended while its dialog is up, press a button or the area outside, and
 * pump events until the coroutine has written its result into a local of the test. The snack bar
 * test moves the fixture's clock instead of waiting. The tips test loads one screen alone, with
 * its route set beforehand.
 */
#include <gtest/gtest.h>

#include <QQuickWindow>
#include <QTest>

#include "app/core/router/app_router.h"
#include "app/core/view/dialog_host.h"
#include "app/core/view/snack_bar_host.h"
#include "app/core/view/view_scope.h"
#include "app/features/connect/dialogs/connect_prompts.h"
#include "app/features/connect/dialogs/dialog_connect_prompts.h"
#include "support/qml/qml_screen_fixture.h"

using Choice = app::ConnectPrompts::WarningChoice;

namespace {

// The flag turns true only when the awaited prompt resumes, so a test can tell a dialog still
// waiting from one that was answered. It points at a local of the caller, which must outlive the
// task.
rt::Task<void> recharge(std::shared_ptr<app::ConnectPrompts> p, QString message, bool* done) {
  co_await p->vipRecharge(message);
  *done = true;
}

// The shared pointer is taken by value, so the suspended coroutine holds its own reference to the
// prompts.
rt::Task<void> warn(std::shared_ptr<app::ConnectPrompts> p, QString alert, std::optional<Choice>* out) {
  *out = co_await p->warning(alert);
}

}  // namespace

// The flow's dialogs as the root dialog layer draws them.
class HomeDialogsTest : public testing_support::QmlScreenFixture {
 protected:
  // The stored flags come before load(), so the app already finds them when it starts. A failed
  // load ends the set-up early, and gtest then skips the test body, which would otherwise use an
  // empty prompts pointer.
  void SetUp() override {
    prefs->setBool("onboarding_completed", true);
    prefs->setBool("auth_logged_in", true);
    ASSERT_TRUE(load("KestrelApp"));
    scope().router().go(QStringLiteral("/home"));
    prompts = app::makeConnectPrompts();
  }
  QQuickItem* find(const QString& name) { return item(name); }
  bool open() { return scope().dialogs().count() > 0; }
  // Events are processed at once, so a dismissal caused by the tap has had its turn before the
  // caller checks whether the dialog is still open.
  void tapOutside() {
    QTest::mouseClick(&view(), Qt::LeftButton, {}, QPoint(5, 5));
    QCoreApplication::processEvents();
  }

  std::shared_ptr<app::ConnectPrompts> prompts;
};

TEST_F(HomeDialogsTest, ViewScopeGivesDialogPrompts) {
  EXPECT_NE(dynamic_cast<app::DialogConnectPrompts*>(prompts.get()), nullptr);
}

TEST_F(HomeDialogsTest, VipRechargeStaysOnOutsideTapsAndItsButtons) {
  struct Case {
    const char* button;
    bool navigates;
  };
  for (const auto& k :
       {Case{"vipRechargeLater", false}, Case{"vipRechargeClose", false}, Case{"vipRechargeNow", true}}) {
    // Each round starts from /home, so the /subscription route left by one button cannot decide
    // the result of another.
    scope().router().go(QStringLiteral("/home"));
    bool done = false;
    auto task = recharge(prompts, QStringLiteral("该线路为会员专享，请开通会员后使用"), &done);
    // Waits until the button is shown as well as created, since a click aimed at an item not yet
    // visible could miss it.
    ASSERT_TRUE(waitUntil([&] { return find(k.button) && shown(find(k.button)); })) << k.button;
    EXPECT_EQ(text(find("vipRechargeTitle")), "VIP会员专享");
    EXPECT_EQ(text(find("vipRechargeMessage")), "该线路为会员专享，请开通会员后使用");
    ASSERT_TRUE(find("vipPrivilege2"));
    tapOutside();
    // The tap must neither close the dialog nor resume the caller; the two are checked apart
    // because one could happen without the other.
    EXPECT_TRUE(open()) << k.button;
    EXPECT_FALSE(done);
    click(find(k.button));
    ASSERT_TRUE(waitUntil([&] { return done; })) << k.button;
    EXPECT_FALSE(open());
    EXPECT_EQ(scope().router().location(), k.navigates ? "/subscription" : "/home") << k.button;
  }
}

TEST_F(HomeDialogsTest, ErrorDialogKeepsALongMessageSelectable) {
  // Thirteen characters repeated 12 times make 156, far longer than an ordinary error text.
  const QString longText = QString(QStringLiteral("暂无可用节点，请稍后重试。")).repeated(12);
  prompts->error(longText);
  ASSERT_TRUE(waitUntil([&] { return find("errorDialogMessage") != nullptr; }));
  auto* message = find("errorDialogMessage");
  EXPECT_EQ(text(message), longText);
  // Selectable and read-only together let the user copy the text but not change it.
  EXPECT_TRUE(message->property("selectByMouse").toBool());
  EXPECT_TRUE(message->property("readOnly").toBool());
  EXPECT_EQ(text(find("errorDialogTitle")), "连接失败");
  tapOutside();
  EXPECT_TRUE(open());
  click(find("errorDialogClose"));
  ASSERT_TRUE(waitUntil([&] { return !open(); }));
}

TEST_F(HomeDialogsTest, WarningAnswers) {
  struct Case {
    const char* press;  // nullptr: a tap outside
    Choice expected;
  };
  for (const auto& k : {Case{"connectAlertAction0", Choice::continueConnecting},
                        Case{"connectAlertAction1", Choice::switchToAuto}, Case{nullptr, Choice::dismissed}}) {
    // Empty means that no answer has come yet, which keeps a pending dialog apart from the answer
    // dismissed.
    std::optional<Choice> answer;
    auto task = warn(prompts, QStringLiteral("美国线路当前负载较高"), &answer);
    ASSERT_TRUE(waitUntil([&] { return find("connectAlertAction1") && shown(find("connectAlertAction1")); }));
    EXPECT_EQ(text(find("connectAlertTitle")), "温馨提示");
    EXPECT_EQ(text(find("connectAlertAction0")), "仍然连接");
    EXPECT_EQ(text(find("connectAlertAction1")), "切换到专线");
    if (k.press)
      click(find(k.press));
    else
      tapOutside();
    ASSERT_TRUE(waitUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(*answer, k.expected);
    // The answer may arrive before the layer has removed the dialog. Waiting here keeps the next
    // round from finding the buttons of the old one.
    ASSERT_TRUE(waitUntil([&] { return !open(); }));
  }
}

TEST_F(HomeDialogsTest, SnackReplacesTheCurrentNotice) {
  scope().snackBars().show(QStringLiteral("旧的提示"));
  prompts->snack(QStringLiteral("正在切换模式…"), rt::Millis(1200));
  // The clock has not moved yet, so the new text must replace the old notice rather than queue
  // behind it until that one expires.
  ASSERT_TRUE(waitUntil([&] { return scope().snackBars().text() == "正在切换模式…"; }));
  clock.advance(rt::Millis(1200));
  EXPECT_TRUE(waitUntil([&] { return !scope().snackBars().showing(); }));
}

class ConnectionOptimizationTest : public testing_support::QmlScreenFixture {};

TEST_F(ConnectionOptimizationTest, StaticTipsAndBack) {
  prefs->setBool("onboarding_completed", true);
  prefs->setBool("auth_logged_in", true);
  auto& router = scope().router();
  router.go(QStringLiteral("/home"));
  // Pushing on top of /home leaves a page underneath, which the back button at the end returns to.
  router.push(QStringLiteral("/connection-optimization"));
  ASSERT_TRUE(load("ConnectionOptimizationScreen"));
  EXPECT_EQ(text(item("appBarTitle")), "优化连接稳定性");
  const QStringList titles{"忽略电池优化", "锁定后台运行", "开启通知权限", "允许后台运行", "允许自启动"};
  // The list's size sets the range: five titles give optimizationItem0 to optimizationItem4.
  for (int i = 0; i < titles.size(); ++i) {
    auto* entry = item(QStringLiteral("optimizationItem%1").arg(i));
    ASSERT_TRUE(entry) << i;
    click(entry);
  }
  // A press changes nothing: still on this page, no dialog, no notice.
  EXPECT_EQ(router.location(), "/connection-optimization");
  EXPECT_EQ(scope().dialogs().count(), 0);
  EXPECT_FALSE(scope().snackBars().showing());
  click(item("appBarBack"));
  ASSERT_TRUE(waitUntil([&] { return router.location() == "/home"; }));
}
