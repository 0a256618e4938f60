// The profile menu: where each row leads, the unread dot, the update
// check and the log-out with the VPN stopped first.
#include <QCoreApplication>
#include <QQuickItem>

#include "app/features/notifications/notification_list.h"
#include "app/features/profile/feature_menu_view_model.h"
#include "profile_screen_fixture.h"

using profile_test::kVip;
using profile_test::ProfileScreenTest;
using profile_test::StandInSession;

namespace {

// Drives the menu as a user would: it scrolls to a row, clicks it and answers the dialog that
// opens. The helpers drain the event loop after acting, so a test can check the outcome right
// away.
class FeatureMenuTest : public ProfileScreenTest {
 protected:
  void showMenu() {
    showProfile();
    ASSERT_TRUE(waitUntil([&] { return item("featureMenu")->opacity() > 0.99; }, 5000)) << "entrance animation";
  }
  // Scrolls the page so that the row is in the window, then presses it.
  void press(const char* name) {
    auto* row = item(QString::fromUtf8(name));
    // A fatal assertion leaves only this helper, so after a missing row the test itself goes on
    // and may report follow-up failures.
    ASSERT_NE(row, nullptr) << name;
    auto* flick = item("profileScroll");
    // Measured inside the scrolled content, so the value does not depend on how far the page is
    // scrolled at the moment.
    const qreal y = row->mapToItem(flick->property("contentItem").value<QQuickItem*>(), QPointF(0, 0)).y();
    const qreal most = flick->property("contentHeight").toReal() - flick->height();
    // Aims to place the row 200 below the top edge, within the scroll range. With y 900, content
    // height 1200 and view height 600, most is 600 and 700 is cut to 600; with y 100 the result is
    // 0. The inner max is needed when the page fits the view, since clamp must not get an upper
    // bound below its lower one.
    flick->setProperty("contentY", std::clamp(y - 200, 0.0, std::max(0.0, most)));
    testing_support::drainEvents();
    click(row);
    testing_support::drainEvents();
  }
  // The open dialog's request, answered with `action`.
  app::DialogRequest answerDialog(int action) {
    auto& dialogs = scope().dialogs();
    // Not fatal, because fatal assertions cannot be used in a function that returns a value. If no
    // dialog appears, the caller gets an empty request and its own checks fail.
    EXPECT_TRUE(waitUntil([&] { return dialogs.count() > 0; }));
    const int id = dialogs.topId();
    // Fetched before the answer is given, since the dialog may be gone from the list afterwards.
    auto request = dialogs.request(id).value_or(app::DialogRequest{});
    dialogs.answer(id, action);
    testing_support::drainEvents();
    return request;
  }
};

TEST_F(FeatureMenuTest, RowsOpenTheirPages) {
  logInAsGuest();
  showMenu();
  struct Case {
    const char* row;
    const char* route;
  } cases[] = {
      {"menuInvite", "/invite"},
      {"menuOrders", "/orders"},
      {"menuTutorial", "/tutorial"},
      {"menuDevices", "/device-management"},
      {"menuCustomerService", "/customer-service"},
      {"menuFeedback", "/feedback"},
      {"menuAbout", "/about"},
      {"menuAccountDeletion", "/account-deletion"},
  };
  for (const auto& c : cases) {
    press(c.row);
    EXPECT_EQ(location(), QString::fromUtf8(c.route)) << c.row;
    // Goes back to the profile page, where the next row of the table has to be found and clicked.
    scope().router().pop();
    testing_support::drainEvents();
  }
}

TEST_F(FeatureMenuTest, NotificationsRowMarksAllReadBeforeItOpens) {
  logInAsGuest();
  showMenu();
  ASSERT_GT(container().read(app::notificationUnreadCountProvider), 0);
  EXPECT_TRUE(shown(item("menuNotificationsDot")));
  // Starts at -1 so that a page that never opened cannot pass for one that opened with 0 unread.
  int unreadWhenOpened = -1;
  auto watch = container().listen(app::notificationListProvider, [&](const auto*, const auto&) {});
  // Takes the count at the moment the location changes. Reading it after the press would not show
  // whether the marking came before or after the page opened.
  QObject::connect(&scope().router(), &app::AppRouter::locationChanged,
                   [&] { unreadWhenOpened = container().read(app::notificationUnreadCountProvider); });
  press("menuNotifications");
  EXPECT_EQ(location(), QStringLiteral("/notifications"));
  EXPECT_EQ(unreadWhenOpened, 0);
  EXPECT_FALSE(shown(item("menuNotificationsDot")));
}

TEST_F(FeatureMenuTest, UpdateCheckShowsTheDialogOrSaysUpToDate) {
  // Sets a known installed version, so the 9.9.9 offered below is newer.
  QCoreApplication::setApplicationVersion(QStringLiteral("1.0.0"));
  logInAsGuest();
  showMenu();
  // The server offers a newer version.
  StandInSession::answer(QStringLiteral("/api/update_version"),
                         {{QStringLiteral("has_update"), 1},
                          {QStringLiteral("force_update"), 0},
                          {QStringLiteral("latest_version"), QStringLiteral("9.9.9")},
                          {QStringLiteral("download_url"), QStringLiteral("http://127.0.0.1/pages/download")},
                          {QStringLiteral("changelog"), QStringLiteral("修复问题")}});
  press("menuUpdate");
  const auto offered = answerDialog(-1);
  EXPECT_EQ(offered.component, QStringLiteral("UpdateDialog"));

  // A failing check reads as up to date.
  StandInSession::force(QStringLiteral("/api/update_version"), 500, QStringLiteral("boom"));
  press("menuUpdate");
  ASSERT_TRUE(waitUntil([&] { return snackBar() == QStringLiteral("已是最新版本"); }));
  // The failed check must end in the message alone, without an update dialog.
  EXPECT_EQ(scope().dialogs().count(), 0);
}

// Walks through the dialog twice, first cancelling and then confirming. The second round checks
// the order: disconnect, tell the server, clear the login, change the page.
TEST_F(FeatureMenuTest, LogOutAsksStopsTheVpnSignsOutAndGoesToLogIn) {
  logIn(kVip);
  // Set by hand so that reading false at the end proves the log-out cleared it.
  prefs->setBool("auth_logged_in", true);
  showMenu();
  connectVpn();

  press("menuLogout");
  // Answers are positions in the list of actions: 0 is 取消 and 1 is 确定.
  const auto asked = answerDialog(0);
  EXPECT_EQ(asked.title, QStringLiteral("退出登录"));
  EXPECT_EQ(asked.message, QStringLiteral("确定要退出当前账号吗？"));
  EXPECT_EQ(asked.actions, (QStringList{"取消", "确定"}));
  EXPECT_EQ(asked.component, QStringLiteral("LogoutDialog"));
  testing_support::drainEvents();
  EXPECT_EQ(disconnects(), 0) << "cancelled";
  EXPECT_TRUE(container().read(app::authProvider).isLoggedIn);

  // Taken as a baseline, so the later checks count only the requests of this log-out.
  const auto loginOuts = StandInSession::paths().count(QStringLiteral("/api/login_out"));
  // Keeps the disconnect pending until releaseAll, which opens a window for checking that nothing
  // else has happened yet.
  repo->hangDisconnect = true;
  press("menuLogout");
  answerDialog(1);
  // The connect flow's stop waits a second on the clock, then aborts; the
  // server hears nothing while the connection is still going down.
  ASSERT_TRUE(waitUntil([&] {
    // Each poll moves the test clock on by 250 ms, so four polls cover the one-second wait without
    // a real delay.
    clock.advance(std::chrono::milliseconds(250));
    return repo->parked.size() == 1;
  }));
  testing_support::drainEvents();
  // While the disconnect is parked, no log-out request has been sent and the page has not changed.
  EXPECT_EQ(StandInSession::paths().count(QStringLiteral("/api/login_out")), loginOuts);
  EXPECT_EQ(location(), QString());
  repo->parked.releaseAll();

  ASSERT_TRUE(waitUntil([&] { return location() == QStringLiteral("/login"); }));
  EXPECT_EQ(disconnects(), 1);
  EXPECT_EQ(StandInSession::paths().count(QStringLiteral("/api/login_out")), loginOuts + 1);
  EXPECT_EQ(prefs->getBool("auth_logged_in"), false);
  EXPECT_FALSE(container().read(app::authProvider).user.has_value());
}

// When the server refuses, its text is shown and both the login state and the stored flag stay as
// they were.
TEST_F(FeatureMenuTest, FailedLogOutStaysSignedInAndShowsTheText) {
  logIn(kVip);
  prefs->setBool("auth_logged_in", true);
  showMenu();
  StandInSession::force(QStringLiteral("/api/login_out"), 1, QStringLiteral("退出失败"));
  press("menuLogout");
  answerDialog(1);
  ASSERT_TRUE(waitUntil([&] { return snackBar() == QStringLiteral("退出失败"); }));
  EXPECT_EQ(location(), QString());
  EXPECT_TRUE(container().read(app::authProvider).isLoggedIn);
  EXPECT_EQ(prefs->getBool("auth_logged_in"), true);
  EXPECT_EQ(disconnects(), 0) << "nothing was running";
}

}  // namespace
