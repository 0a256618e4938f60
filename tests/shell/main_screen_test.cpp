/*
 * Loads the QML main screen and the invite button in a screen fixture and checks them through
 * their view models, item properties and the router. The main screen tests store the signed-in
 * flags before loading the app, then click and wait for the view and router to follow. The invite
 * button tests load the button alone and step the fixture's clock to the millisecond around each
 * pulse.
 */
#include <gtest/gtest.h>

#include <QQuickItem>

#include "app/core/router/app_router.h"
#include "app/core/view/view_scope.h"
#include "app/features/shell/invite_button_view_model.h"
#include "app/features/shell/main_screen_view_model.h"
#include "support/event_loop.h"
#include "support/qml/qml_screen_fixture.h"

using app::InviteButtonViewModel;
using app::MainScreenViewModel;
using namespace std::chrono_literals;

namespace {

TEST(MainScreenTabIndex, FollowsTheLocation) {
  // The match is on the exact location: /profile gives 2, but with a query it falls back to 0, as
  // an empty location does.
  const std::pair<const char*, int> cases[] = {
      {"/home", 0}, {"/subscription", 1}, {"/profile", 2}, {"/invite", 0}, {"/profile?tab=1", 0}, {"", 0},
  };
  for (const auto& [location, index] : cases) {
    EXPECT_EQ(MainScreenViewModel::tabIndexFor(location), index) << location;
  }
}

class MainScreenTest : public testing_support::QmlScreenFixture {
 protected:
  // Has to run before load(), so that the app finds both flags when it starts.
  void signIn() {
    prefs->setBool("onboarding_completed", true);
    prefs->setBool("auth_logged_in", true);
  }
  QQuickItem* loadApp() {
    signIn();
    QQuickItem* app = load("KestrelApp");
    EXPECT_TRUE(waitUntil([&] { return item("mainScreen") != nullptr; })) << "the main screen never showed";
    return app;
  }
  // Returns the page held in the loader's item property, or null when the loader is missing or has
  // loaded nothing, so callers check it before use.
  QObject* tabPage(const char* loaderName) {
    auto* loader = item(loaderName);
    return loader ? loader->property("item").value<QObject*>() : nullptr;
  }
};

TEST_F(MainScreenTest, FirstStartOfASignedInUserShowsTheHomeTab) {
  loadApp();
  auto* vm = object<MainScreenViewModel>("mainScreenViewModel");
  ASSERT_NE(vm, nullptr);
  EXPECT_EQ(vm->currentIndex(), 0);
  EXPECT_EQ(scope().router().location(), "/home");
  // Every tab icon is our own asset and loads.
  for (const char* name : {"homeTabIcon", "subscriptionTabIcon", "profileTabIcon"}) {
    ASSERT_NE(item(name), nullptr) << name;
    EXPECT_EQ(item(name)->property("status").toInt(), 1 /* Image.Ready */) << name;
    EXPECT_FALSE(shown(item(QString::fromLatin1(name).replace("Icon", "Fallback"))));
  }
}

TEST_F(MainScreenTest, SwitchingTabsKeepsEveryPage) {
  loadApp();
  // These addresses are compared after the switches: equal pointers show that the screen and pages
  // were kept and not built again in the same state. The subscription page already exists before
  // its tab is first opened.
  QQuickItem* main = item("mainScreen");
  QObject* home = tabPage("homeTabPage");
  QObject* plans = tabPage("subscriptionTabPage");
  ASSERT_NE(home, nullptr);
  ASSERT_NE(plans, nullptr);
  auto* vm = object<MainScreenViewModel>("mainScreenViewModel");

  click(item("subscriptionTab"));
  ASSERT_TRUE(waitUntil([&] { return vm->currentIndex() == 1; }));
  EXPECT_EQ(scope().router().location(), "/subscription");
  EXPECT_TRUE(item("subscriptionTab")->property("selected").toBool());
  EXPECT_FALSE(item("homeTab")->property("selected").toBool());

  click(item("homeTab"));
  ASSERT_TRUE(waitUntil([&] { return vm->currentIndex() == 0; }));
  EXPECT_EQ(item("mainScreen"), main);
  EXPECT_EQ(tabPage("homeTabPage"), home);
  EXPECT_EQ(tabPage("subscriptionTabPage"), plans);
}

TEST_F(MainScreenTest, APagePushedOverTheMainScreenLeavesItsTab) {
  loadApp();
  auto* vm = object<MainScreenViewModel>("mainScreenViewModel");
  click(item("profileTab"));
  ASSERT_TRUE(waitUntil([&] { return vm->currentIndex() == 2; }));
  click(item("inviteButtonCircle"));
  ASSERT_TRUE(waitUntil([&] { return scope().router().location() == "/invite"; }));
  EXPECT_EQ(scope().router().depth(), 2);
  // tabIndexFor("/invite") gives 0, so the index staying at 2 shows that a pushed page does not
  // move the tab underneath.
  EXPECT_EQ(vm->currentIndex(), 2);
  // The invite route has no screen of its own yet or has one: either way the
  // root view shows a second page, and closing it comes back to the same
  // main screen on the same tab.
  auto* stack = item("pageStack");
  // The page stack follows the router with a delay, so its own depth is awaited before the main
  // screen is looked up and the route popped.
  ASSERT_TRUE(waitUntil([&] { return stack->property("depth").toInt() == 2; }));
  QQuickItem* main = item("mainScreen");
  scope().router().pop();
  ASSERT_TRUE(waitUntil([&] { return stack->property("depth").toInt() == 1; }));
  EXPECT_EQ(item("mainScreen"), main);
  EXPECT_EQ(vm->currentIndex(), 2);
}

class InviteButtonTest : public testing_support::QmlScreenFixture {
 protected:
  InviteButtonViewModel* loadButton() {
    load("InviteButton");
    auto* vm = object<InviteButtonViewModel>("inviteButtonViewModel");
    EXPECT_NE(vm, nullptr);
    return vm;
  }
  std::vector<int> rings;
};

TEST_F(InviteButtonTest, PulsesAfter500msThenEvery4s) {
  auto* vm = loadButton();
  ASSERT_TRUE(vm->shown());
  // Connected after loading without missing a ring, because the clock has not moved and the first
  // pulse is due at 500 ms.
  QObject::connect(vm, &InviteButtonViewModel::ringStarted, [this](int ring) { rings.push_back(ring); });

  clock.advance(499ms);
  EXPECT_EQ(vm->pulseCount(), 0);
  clock.advance(1ms);
  EXPECT_EQ(vm->pulseCount(), 1);
  EXPECT_EQ(rings, std::vector<int>{0});
  clock.advance(299ms);
  EXPECT_EQ(rings, std::vector<int>{0});
  clock.advance(1ms);  // the second ring 300 ms after the first
  EXPECT_EQ(rings, (std::vector<int>{0, 1}));

  clock.advance(3199ms);  // 3999 ms since shown
  EXPECT_EQ(vm->pulseCount(), 1);
  clock.advance(1ms);
  EXPECT_EQ(vm->pulseCount(), 2);
  // Reaches 8000 ms. Pulses fall at 500, 4000 and 8000 ms, so the 4 s rhythm counts from when the
  // button was shown, not from the first pulse.
  clock.advance(4000ms);
  EXPECT_EQ(vm->pulseCount(), 3);
}

TEST_F(InviteButtonTest, PulsesWhileHiddenAreSkipped) {
  auto* vm = loadButton();
  clock.advance(500ms);
  ASSERT_EQ(vm->pulseCount(), 1);
  root()->setVisible(false);
  EXPECT_FALSE(vm->shown());
  // Moves from 500 to 8500 ms, past the pulses due at 4000 and 8000 ms, which are skipped and not
  // made up for later. Adding 3499 ms then gives 11999 ms, one short of the next pulse.
  clock.advance(8000ms);
  EXPECT_EQ(vm->pulseCount(), 1);
  root()->setVisible(true);
  // The schedule kept its rhythm: the next pulse is at 12 s.
  clock.advance(3499ms);
  EXPECT_EQ(vm->pulseCount(), 1);
  clock.advance(1ms);
  EXPECT_EQ(vm->pulseCount(), 2);
}

TEST_F(InviteButtonTest, LeavingTheScreenReleasesTheTimers) {
  auto* vm = loadButton();
  clock.advance(500ms);
  ASSERT_EQ(vm->pulseCount(), 1);
  // Makes the later check for zero meaningful: there must be timers running for the closing of the
  // page to release.
  ASSERT_GT(clock.pendingTimers(), 0u);
  // QPointer turns null when the object is destroyed, so it can be asked safely after vm itself
  // has become a dangling pointer.
  QPointer<InviteButtonViewModel> gone(vm);
  // An empty source removes the page; the event loop then runs so that deletions put off until
  // later happen before the checks.
  view().setSource({});
  testing_support::drainEvents();
  EXPECT_TRUE(gone.isNull());
  EXPECT_EQ(clock.pendingTimers(), 0u);
  clock.advance(10000ms);  // nothing left to fire into a dead page
}

TEST_F(InviteButtonTest, APressOpensTheInvitePage) {
  prefs->setBool("onboarding_completed", true);
  prefs->setBool("auth_logged_in", true);
  loadButton();
  click(item("inviteButtonCircle"));
  ASSERT_TRUE(waitUntil([&] { return scope().router().location() == "/invite"; }));
}

}  // namespace
