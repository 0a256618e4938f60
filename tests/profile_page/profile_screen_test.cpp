// The profile tab as each kind of user sees it, the free membership's
// countdown on the fake clock, and the check-in button.
#include "profile_screen_fixture.h"

#include "app/features/profile/profile_header_view_model.h"
#include "app/features/profile/profile_view_model.h"

using profile_test::kSvip;
using profile_test::ProfileScreenTest;
using profile_test::StandInSession;

namespace {

// A guest has neither phone nor email, which is why the account line offers binding, and no
// membership, which is why the remaining time stays hidden.
TEST_F(ProfileScreenTest, GuestSeesTheGuestLineTheBindLinkAndTheUpgradeButton) {
  logInAsGuest();
  showProfile();
  EXPECT_EQ(shownText("tierTitle"), QStringLiteral("免费 用户"));
  EXPECT_EQ(shownText("accountLine"), QStringLiteral("账号: 游客"));
  EXPECT_TRUE(shown(item("bindAccountLink")));
  EXPECT_TRUE(shown(item("upgradeButton")));
  EXPECT_FALSE(shown(item("premiumBadge")));
  EXPECT_FALSE(shown(item("remainingText")));

  click(item("bindAccountLink"));
  EXPECT_EQ(location(), QStringLiteral("/bind-account"));
}

// The phone wins when both are there. An empty text counts as missing just like std::nullopt, so
// the second row falls through to the email and the third to the guest line with its link.
TEST_F(ProfileScreenTest, AccountLineShowsThePhoneElseTheEmail) {
  logInAsGuest();
  showProfile();
  struct Case {
    std::optional<QString> tel;
    std::optional<QString> email;
    const char* line;
    bool bindLink;
  } cases[] = {
      {QStringLiteral("13700000000"), QStringLiteral("a@b.cn"), "账号: 13700000000", false},
      {QString(), QStringLiteral("a@b.cn"), "账号: a@b.cn", false},
      {std::nullopt, QString(), "账号: 游客", true},
  };
  for (const auto& c : cases) {
    // Edits a copy of the state and sets it whole. The user can be reached without a check because
    // the guest login above has put one there.
    auto state = container().read(app::authProvider);
    state.user->tel = c.tel;
    state.user->email = c.email;
    auth()->setState(state);
    testing_support::drainEvents();
    EXPECT_EQ(shownText("accountLine"), QString::fromUtf8(c.line));
    EXPECT_EQ(shown(item("bindAccountLink")), c.bindLink) << c.line;
  }
}

TEST_F(ProfileScreenTest, SvipSeesTierBadgeAndRemainingTimeAndNoUpgrade) {
  logIn(kSvip);
  showProfile();
  EXPECT_EQ(shownText("tierTitle"), QStringLiteral("SVIP 用户"));
  EXPECT_TRUE(shown(item("premiumBadge")));
  EXPECT_EQ(shownText("remainingLabel"), QStringLiteral("SVIP剩余"));
  // The amount depends on the account the server holds, so just the ending is checked. Ending in
  // hours means that at least a day is left, as shorter times end in minutes.
  EXPECT_TRUE(shownText("remainingText").endsWith(QStringLiteral("小时"))) << shownText("remainingText").toStdString();
  EXPECT_FALSE(shown(item("upgradeButton")));
  EXPECT_FALSE(shown(item("countdownCard")));
  EXPECT_FALSE(shown(item("bindAccountLink")));

  // A paid level whose end has passed falls back to the free tier with a dash and the upgrade
  // button. Level 50 with "forever" is also free and may upgrade, but has a remaining text and no
  // countdown, since there is no end to count to.
  struct Case {
    qint64 level;
    std::optional<QString> expiry;
    const char* tier;
    const char* label;
    const char* remaining;
    bool upgrade;
  } cases[] = {
      {150, QStringLiteral("forever"), "VIP 用户", "VIP剩余", "永久免费", false},
      {200, QStringLiteral("forever"), "SVIP 用户", "SVIP剩余", "永久免费", false},
      {100, inSeconds(-60), "免费 用户", "", "-", true},
      {50, QStringLiteral("forever"), "免费 用户", "", "永久免费", true},
  };
  for (const auto& c : cases) {
    setMembership(c.level, c.expiry);
    EXPECT_EQ(shownText("tierTitle"), QString::fromUtf8(c.tier)) << c.level;
    EXPECT_EQ(shownText("remainingLabel"), QString::fromUtf8(c.label)) << c.level;
    // Asked of the view model because shownText returns an empty string for a hidden item, which
    // would not tell a dash from nothing.
    EXPECT_EQ(object<app::ProfileHeaderViewModel>()->remainingText(), QString::fromUtf8(c.remaining)) << c.level;
    EXPECT_EQ(shown(item("upgradeButton")), c.upgrade) << c.level;
    EXPECT_FALSE(shown(item("countdownCard"))) << c.level;
  }

  // An expiry that is present but empty gives the dash even at an SVIP level.
  setMembership(200, QString());
  EXPECT_EQ(object<app::ProfileHeaderViewModel>()->remainingText(), QStringLiteral("-"));
}

TEST_F(ProfileScreenTest, UpgradeButtonSwitchesToThePlansTab) {
  logInAsGuest();
  showProfile();
  // The header can be there while the button is still fading in, so the click waits until it is
  // almost opaque.
  ASSERT_TRUE(waitUntil([&] { return item("upgradeButton")->opacity() > 0.99; }, 5000)) << "entrance animation";
  click(item("upgradeButton"));
  EXPECT_EQ(location(), QStringLiteral("/subscription"));
}

// Follows one end through its whole life: counting down, stopping the connection, staying quiet
// after a new connect, and being armed again by a later end. The end is remembered as handled, so
// what arms the stop is a new end and not a new connection.
TEST_F(ProfileScreenTest, FreeCountdownStopsTheConnectionOncePerExpiry) {
  logInAsGuest();
  showProfile();
  connectVpn();
  // What a refresh brings (the first one ran when the card was built).
  setMembership(50, inSeconds(91));
  // The end is 91 seconds ahead, so one tick leaves 90, shown as 00:01:30.
  tick(1);
  EXPECT_EQ(shownText("countdownText"), QStringLiteral("00:01:30"));
  tick(1);
  EXPECT_EQ(shownText("countdownText"), QStringLiteral("00:01:29"));
  // 90 of the 91 seconds have now gone by. The count of zero below shows that the stop does not
  // come early.
  tick(88);
  EXPECT_EQ(shownText("countdownText"), QStringLiteral("00:00:01"));
  EXPECT_EQ(disconnects(), 0);

  // The 91st second reaches the end, and the card goes away at once, before the stop is through.
  tick(1);
  EXPECT_FALSE(shown(item("countdownCard")));
  tick(2);  // the connect flow's stop takes a second
  EXPECT_EQ(disconnects(), 1);
  EXPECT_EQ(container().read(app::vpnStateProvider).status, app::VpnStatus::disconnected);

  connectVpn();
  // Long enough for a second stop to have shown up, as the first took no more than two ticks.
  tick(5);
  EXPECT_EQ(disconnects(), 1) << "one stop per expiry, even after connecting again";

  // A refresh moves the end ahead (a check-in, a purchase): armed again.
  setMembership(50, inSeconds(3));
  tick(1);
  EXPECT_EQ(shownText("countdownText"), QStringLiteral("00:00:02"));
  // Two ticks use up the rest of the three seconds, and the other two leave room for the stop.
  tick(4);
  EXPECT_FALSE(shown(item("countdownCard")));
  EXPECT_EQ(disconnects(), 2);
}

// Hours are not turned into days and may grow past two digits, while each part has at least two.
// Milliseconds are cut off, so 999 ms already reads 00:00:00.
TEST_F(ProfileScreenTest, CountdownFormatCountsHoursAsATotal) {
  struct Case {
    qint64 ms;
    const char* text;
  } cases[] = {
      {(1 * 3600 + 5 * 60 + 9) * 1000LL, "01:05:09"},
      {49 * 3600 * 1000LL, "49:00:00"},
      {(123 * 3600 + 59 * 60 + 59) * 1000LL + 999, "123:59:59"},
      {999, "00:00:00"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(app::ProfileHeaderViewModel::formatCountdown(c.ms), QString::fromUtf8(c.text)) << c.ms;
}

TEST_F(ProfileScreenTest, AnExpiredFreeMembershipStopsARunningConnectionOnShow) {
  logIn(profile_test::kVip);
  // The server's record, which the page fetches when it is first shown: a
  // free membership that ran out a moment ago.
  StandInSession::membership(profile_test::kVip, 100, 0, true);
  // The level 100 entry had to go first, because the server keeps levels apart and this call does
  // not replace it. An offset of -5 puts the end five seconds in the past.
  StandInSession::membership(profile_test::kVip, 50, -5);
  // Connected before the page is shown, so that a connection is running when the fetched record
  // turns out to have expired.
  connectVpn();
  showProfile();
  EXPECT_FALSE(shown(item("countdownCard")));
  tick(2);
  EXPECT_EQ(disconnects(), 1);
  // The end stays in the past on each further second, and still there is no second stop.
  tick(3);
  EXPECT_EQ(disconnects(), 1);
}

TEST_F(ProfileScreenTest, CheckinButtonGoesToDoneAndSaysSo) {
  logInAsGuest();
  showProfile();
  auto* vm = object<app::ProfileHeaderViewModel>();
  // The state comes from the server after the card is built, so the tap waits until the check-in
  // is known to be open.
  ASSERT_TRUE(waitUntil([&] { return vm->checkinState() == app::ProfileHeaderViewModel::Todo; }));
  click(item("checkinButton"));
  ASSERT_TRUE(waitUntil([&] { return vm->checkinState() == app::ProfileHeaderViewModel::Done; }));
  // Waited for separately, as the message need not appear in the same moment as the new state.
  ASSERT_TRUE(waitUntil([&] { return snackBar() == QStringLiteral("签到成功！"); }));
  EXPECT_EQ(scope().snackBars().color(), QColor(0x16, 0xA3, 0x4A));
  EXPECT_TRUE(scope().snackBars().check());
  EXPECT_EQ(shownText("checkinLabel"), QStringLiteral("今日已签到"));

  // Done: a tap sends nothing.
  const auto before = StandInSession::paths().count(QStringLiteral("/api/checkin_bonus"));
  click(item("checkinButton"));
  testing_support::drainEvents();
  // Compared with the count before the tap and not with zero, because the successful check-in has
  // already asked this path.
  EXPECT_EQ(StandInSession::paths().count(QStringLiteral("/api/checkin_bonus")), before);
}

// The forced answer carries a text of its own, and the page must show its general failure message
// instead. Nothing in the state may stick: the button is open again by the time the message shows,
// so the user can try once more.
TEST_F(ProfileScreenTest, FailedCheckinSaysSoWithoutTheServersText) {
  logInAsGuest();
  showProfile();
  auto* vm = object<app::ProfileHeaderViewModel>();
  ASSERT_TRUE(waitUntil([&] { return vm->checkinState() == app::ProfileHeaderViewModel::Todo; }));
  StandInSession::force(QStringLiteral("/api/checkin_bonus"), 40010, QStringLiteral("今日已签到，明天再来吧"));
  click(item("checkinButton"));
  ASSERT_TRUE(waitUntil([&] { return snackBar() == QStringLiteral("签到失败"); }));
  EXPECT_EQ(scope().snackBars().color(), QColor(0xDC, 0x26, 0x26));
  EXPECT_FALSE(scope().snackBars().check());
  EXPECT_EQ(vm->checkinState(), app::ProfileHeaderViewModel::Todo);
}

TEST_F(ProfileScreenTest, RefreshButtonIgnoresTapsWhileItRefreshes) {
  logInAsGuest();
  showProfile();
  auto* vm = object<app::ProfileViewModel>();
  // Held back by the server, so the busy state is there to see.
  StandInSession::delay(QStringLiteral("/api/get_userinfo"), 800);
  // Counted after loading, since the page has by then fetched the user by itself.
  const auto before = StandInSession::paths().count(QStringLiteral("/api/get_userinfo"));
  click(item("topRefreshButton"));
  // Read with no wait in between: the busy state must be set by the tap itself, or a quick second
  // tap would get through.
  EXPECT_TRUE(vm->refreshing());
  EXPECT_TRUE(shown(item("refreshSpinner")));
  click(item("topRefreshButton"));
  ASSERT_TRUE(waitUntil([&] { return !vm->refreshing(); }));
  EXPECT_FALSE(shown(item("refreshSpinner")));
  // Two taps, one request. The second was dropped and not queued, or it would have raised the
  // count further.
  EXPECT_EQ(StandInSession::paths().count(QStringLiteral("/api/get_userinfo")), before + 1);
}

}  // namespace
