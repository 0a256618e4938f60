// The home tab driven offscreen: mode cards, the bell, the first start's
// region, the status mirror and the start-up update check.
#include <gtest/gtest.h>

#include <QQuickItem>

#include "app/core/network/dio_client.h"
#include "app/core/router/app_router.h"
#include "app/core/view/decoration_clock.h"
#include "app/core/view/dialog_host.h"
#include "app/core/view/view_scope.h"
#include "app/features/connect/flow/vpn_connection_busy.h"
#include "app/features/connect/state/vpn_state_notifier.h"
#include "app/features/home/home_screen/home_view_model.h"
#include "app/features/nodes/region/selected_region.h"
#include "app/features/notifications/notification_list.h"
#include "proxy_core/features/connection/notifier/connection_notifier.h"
#include "runtime/provider/provider_container.h"
#include "runtime/settings.h"
#include "support/api_fixture_server.h"
#include "support/event_loop.h"
#include "support/qml/qml_screen_fixture.h"

using app::VpnMode;
using app::VpnStatus;
using proxy_core::ConnectionStatus;

namespace {

// The proxy core's status as the test reports it.
class ReportedStatus : public proxy_core::ConnectionNotifier {
 public:
  // The stream is a copy of the fixture's status, and the tests rely on both copies being one
  // channel: what report() adds there arrives here.
  explicit ReportedStatus(rt::ValueStream<ConnectionStatus> s) : stream(std::move(s)) {}
  rt::ValueStream<ConnectionStatus> build() override { return stream; }
  rt::ValueStream<ConnectionStatus> stream;
};

// Runs the page for a signed-in user with a proxy core whose status the test sets through
// report(). SetUp fills the preferences and overrides before a test calls load(), since the page
// reads them as it starts.
class HomeScreenTest : public testing_support::QmlScreenFixture {
 protected:
  void SetUp() override {
    // Nothing answers: the update check and other requests fail at once.
    rt::Settings::instance().setValues({{QStringLiteral("api_base_url"), QStringLiteral("http://127.0.0.1:9")}});
    app::DioClient::instance().setPreferences(prefs);
    app::DioClient::instance().setup(app::CryptoUtil(key, key), {});
    prefs->setBool("onboarding_completed", true);
    prefs->setBool("auth_logged_in", true);
    overrides.push_back(proxy_core::connectionNotifierProvider.overrideWith(
        [s = status] { return std::make_shared<ReportedStatus>(s); }));
  }
  // The settings are one instance for the process and outlive the fixture, so the address is taken
  // back for the tests that follow.
  void TearDown() override { rt::Settings::instance().setValues({}); }

  app::HomeViewModel* vm() { return object<app::HomeViewModel>(); }
  std::shared_ptr<app::VpnStateNotifier> vpn() { return container().notifier(app::vpnStateProvider); }
  // Draining lets the status pass through the notifier, the mirror and the page's bindings before
  // the caller checks any of them.
  void report(ConnectionStatus s) {
    status.add(std::move(s));
    testing_support::drainEvents();
  }

  const QString key = QStringLiteral("abcd1234efgh5678");
  rt::ValueStream<ConnectionStatus> status;
};

TEST_F(HomeScreenTest, ModeCardsAcceptAPressOnlyWhenSettledAndForTheOtherMode) {
  ASSERT_TRUE(load("HomeScreen"));
  struct Case {
    const char* name;
    void (app::VpnStateNotifier::*step)();
    bool otherSelectable;
  } cases[] = {
      {"disconnected", &app::VpnStateNotifier::markDisconnected, true},
      {"connecting", &app::VpnStateNotifier::setConnecting, false},
      {"connected", &app::VpnStateNotifier::markConnected, true},
      {"disconnecting", &app::VpnStateNotifier::setDisconnecting, false},
  };
  // The mode stays fast through all four rows, so the fast card is never selectable. The secure
  // card follows the status: disconnected and connected give true, the two states in between give
  // false.
  for (const auto& c : cases) {
    (vpn().get()->*c.step)();
    testing_support::drainEvents();
    EXPECT_FALSE(vm()->fastSelectable()) << c.name << ": the current mode never";
    EXPECT_EQ(vm()->secureSelectable(), c.otherSelectable) << c.name;
    EXPECT_EQ(item("modeSecure")->isEnabled(), c.otherSelectable) << c.name;
  }

  vpn()->setConnecting();
  testing_support::drainEvents();
  click(item("modeSecure"));
  EXPECT_EQ(container().read(app::vpnStateProvider).mode, VpnMode::fast) << "ignored while connecting";

  // Back in a settled state, where presses count again: the card of the current mode must still
  // change nothing, and the other one must switch.
  vpn()->markDisconnected();
  testing_support::drainEvents();
  click(item("modeFast"));
  EXPECT_EQ(container().read(app::vpnStateProvider).mode, VpnMode::fast) << "the selected card does nothing";
  click(item("modeSecure"));
  EXPECT_EQ(container().read(app::vpnStateProvider).mode, VpnMode::secure);
  EXPECT_EQ(vm()->mode(), 1);
  // The press started the connect flow (nothing answers here); it ends
  // before the page and the container go.
  EXPECT_TRUE(waitUntil(
      [&] {
        // Each poll moves the test clock by 200 ms, so delays in the flow that are measured on it
        // run out while the event loop keeps turning.
        clock.advance(std::chrono::milliseconds(200));
        return !container().read(app::vpnConnectionBusyProvider);
      },
      15000));
}

TEST_F(HomeScreenTest, BellDotGoesAwayWhenPressedAndStaysAway) {
  ASSERT_TRUE(load("HomeScreen"));
  EXPECT_TRUE(shown(item("unreadDot")));
  click(item("bellButton"));
  EXPECT_FALSE(shown(item("unreadDot")));
  EXPECT_EQ(container().read(app::notificationUnreadCountProvider), 0);
  EXPECT_TRUE(waitUntil([&] { return scope().router().location() == QStringLiteral("/notifications"); }));
  // Events that follow the navigation are drained first, so that anything bringing the unread
  // count back at that moment would be caught.
  testing_support::drainEvents();
  EXPECT_FALSE(vm()->hasUnread()) << "still read while the page lives";
}

TEST_F(HomeScreenTest, FirstStartWithoutAStoredRegionSelectsTheAutomaticOne) {
  ASSERT_TRUE(load("HomeScreen"));
  ASSERT_TRUE(waitUntil([&] { return text(item("nodeName")) == QStringLiteral("自动匹配最优线路"); }))
      << text(item("nodeName")).toStdString();
  // The automatic choice is stored as well as shown. With this key written, a later start is the
  // case of AStoredRegionIsKept.
  EXPECT_EQ(prefs->getString("selected_region_uid"), QStringLiteral("auto_0"));
  EXPECT_EQ(prefs->getBool("selected_region_is_auto"), true);
  const auto region = container().read(app::selectedRegionProvider);
  ASSERT_TRUE(region.has_value());
  EXPECT_TRUE(region->isAutoSelected);
}

TEST_F(HomeScreenTest, AStoredRegionIsKept) {
  prefs->setString("selected_region_uid", "free_3");
  ASSERT_TRUE(load("HomeScreen"));
  // The condition never holds, so this just runs the event loop for the whole time. That a value
  // does not change cannot be waited for, only given the chance to go wrong.
  testing_support::processUntil([] { return false; }, 300);
  EXPECT_EQ(prefs->getString("selected_region_uid"), QStringLiteral("free_3"));
  EXPECT_NE(text(item("nodeName")), QStringLiteral("自动匹配最优线路"));
}

TEST_F(HomeScreenTest, StatusMirrorAndHeader) {
  ASSERT_TRUE(load("HomeScreen"));
  EXPECT_EQ(text(item("headerStatus")), QStringLiteral("未连接"));
  // The header tells only connected from not connected, while the button's label has a text for
  // each state: connecting gives 未连接 in the header and 连接中 on the button.
  struct Case {
    ConnectionStatus reported;
    VpnStatus vpn;
    const char* header;
    const char* label;
  } cases[] = {
      {ConnectionStatus::connecting(), VpnStatus::connecting, "未连接", "连接中"},
      {ConnectionStatus::connected(), VpnStatus::connected, "已连接", "已连接"},
      {ConnectionStatus::disconnecting(), VpnStatus::disconnecting, "未连接", "断开中"},
      {ConnectionStatus::disconnected(proxy_core::ConnectionFailure::unexpected(QStringLiteral("x"))),
       VpnStatus::disconnected, "未连接", "点击连接"},
  };
  // The rows run on one page in this order, so each one starts from the state the row before it
  // left. The last one carries a failure and is still mirrored as plain disconnected.
  for (const auto& c : cases) {
    report(c.reported);
    EXPECT_EQ(container().read(app::vpnStateProvider).status, c.vpn) << c.label;
    EXPECT_EQ(text(item("headerStatus")), QString::fromUtf8(c.header)) << c.label;
    EXPECT_EQ(text(item("connectLabel")), QString::fromUtf8(c.label));
  }
}

TEST_F(HomeScreenTest, AFailureWithoutAnEarlierStatusIsNotMirrored) {
  ASSERT_TRUE(load("HomeScreen"));
  vpn()->setConnecting();
  // An error on the stream brings no status to copy. Connecting was set by hand just before, so a
  // mirror that turned the error into disconnected would be seen.
  status.addError(std::make_exception_ptr(std::runtime_error("engine gone")));
  testing_support::drainEvents();
  EXPECT_EQ(container().read(app::vpnStateProvider).status, VpnStatus::connecting);
  // A press on a failure starts the connect flow; presses are taken only when settled.
  EXPECT_FALSE(vm()->buttonEnabled());
}

TEST_F(HomeScreenTest, SpinningAndPulsingByStatus) {
  ASSERT_TRUE(load("HomeScreen"));
  report(ConnectionStatus::connecting());
  EXPECT_TRUE(vm()->spinning());
  EXPECT_FALSE(vm()->buttonEnabled());
  EXPECT_FALSE(shown(item("pulseRing")));
  report(ConnectionStatus::connected());
  EXPECT_FALSE(vm()->spinning());
  EXPECT_TRUE(vm()->pulsing());
  EXPECT_TRUE(shown(item("pulseRing")));
  // The text ends in a running time, so only its start is compared: the open last digit admits
  // 00:00:00 to 00:00:09.
  EXPECT_TRUE(text(item("connectDescription")).startsWith(QStringLiteral("网络加速中\n00:00:0")));
}

// The rings cost a frame per step: they move only while the button is on
// screen, and on the shared decoration clock rather than at every refresh.
TEST_F(HomeScreenTest, TheRingsStopWhileTheirPageOrWindowIsHidden) {
  ASSERT_TRUE(load("HomeScreen"));
  report(ConnectionStatus::connected());
  auto* clock = object<app::DecorationClock>("pulseClock");
  ASSERT_NE(clock, nullptr);
  EXPECT_TRUE(clock->running());
  // A clock can call itself running without stepping, so the test first sees time pass and only
  // then checks that hiding stops it.
  ASSERT_TRUE(waitUntil([&] { return clock->elapsed() > 0; }));

  // The button is hidden through its parent, because in Qt Quick an item's effective visibility
  // follows its ancestors. The clock has to stop although nothing was set on the button itself.
  item("connectButton")->parentItem()->setVisible(false);
  EXPECT_FALSE(clock->running());
  item("connectButton")->parentItem()->setVisible(true);
  EXPECT_TRUE(clock->running());

  view().hide();
  EXPECT_FALSE(clock->running());
  view().show();
  EXPECT_TRUE(clock->running());
  // Page and window are both visible again by now, so it is the status alone that stops the clock
  // here.
  report(ConnectionStatus::disconnected());
  EXPECT_FALSE(clock->running());
}

// The same page with requests that reach a local server. A test calls answer() before load(),
// because the update check starts with the page.
class HomeUpdateCheckTest : public HomeScreenTest {
 protected:
  void SetUp() override {
    HomeScreenTest::SetUp();
    // The base SetUp has just pointed the settings at a port where nothing answers. The server's
    // address replaces it, and the client is then set up once more with the new settings in place.
    rt::Settings::instance().setValues({{QStringLiteral("api_base_url"), server.baseUrl()}});
    app::DioClient::instance().setup(app::CryptoUtil(key, key), {});
  }
  void answer(const char* data) {
    // The handler keeps only the pointer and runs after answer() has returned, so data must
    // outlive the test's requests; string literals do.
    server.setHandler([data](const testing_support::FixtureRequest& r) {
      if (r.path == QStringLiteral("/api/update_version"))
        return testing_support::FixtureReply::json(200, QByteArray(R"({"code":0,"data":)") + data + "}");
      // The HTTP status is 200 here too: failure is told by the code in the body, so other
      // requests of the page fail at that level and not in transport.
      return testing_support::FixtureReply::json(200, R"({"code":500,"msg":"x"})");
    });
  }
  std::optional<app::DialogRequest> shownDialog() {
    // An empty result means that no dialog came in the given time, so a test that expects none
    // waits it out in full.
    if (!waitUntil([&] { return scope().dialogs().count() > 0; }, 3000)) return std::nullopt;
    return scope().dialogs().request(scope().dialogs().topId());
  }
  testing_support::ApiFixtureServer server;
};

TEST_F(HomeUpdateCheckTest, ForcedUpdateCannotBeClosed) {
  // A flag may come as a number or a boolean: here has_update is 1 and force_update is true, and
  // the optional case has them the other way round, true and 0.
  answer(R"({"has_update":1,"force_update":true,"latest_version":"1.3.0","download_url":"https://example.com/d"})");
  ASSERT_TRUE(load("HomeScreen"));
  const auto dialog = shownDialog();
  ASSERT_TRUE(dialog.has_value());
  EXPECT_EQ(dialog->component, QStringLiteral("UpdateDialog"));
  EXPECT_FALSE(dialog->dismissible);
  scope().dialogs().dismiss(scope().dialogs().topId());
  EXPECT_EQ(scope().dialogs().count(), 1) << "a tap outside does not close it";
}

TEST_F(HomeUpdateCheckTest, OptionalUpdateClosesOnATapOutside) {
  answer(R"({"has_update":true,"force_update":0,"latest_version":"1.3.0","changelog":"修复问题"})");
  ASSERT_TRUE(load("HomeScreen"));
  const auto dialog = shownDialog();
  ASSERT_TRUE(dialog.has_value());
  EXPECT_TRUE(dialog->dismissible);
  EXPECT_EQ(dialog->properties.value("changelog").toString(), QStringLiteral("修复问题"));
  scope().dialogs().dismiss(scope().dialogs().topId());
  EXPECT_EQ(scope().dialogs().count(), 0);
}

TEST_F(HomeUpdateCheckTest, NoUpdateShowsNothing) {
  // The string "1" does not count as yes, unlike the number 1 and true, and force_update alone
  // does not bring up a dialog.
  answer(R"({"has_update":"1","force_update":true})");
  ASSERT_TRUE(load("HomeScreen"));
  EXPECT_FALSE(shownDialog().has_value());
  // A page that never sent anything would show no dialog either, so the test also asks for at
  // least one request at the server.
  EXPECT_TRUE(waitUntil([&] { return !server.requests().isEmpty(); }));
}

}  // namespace
