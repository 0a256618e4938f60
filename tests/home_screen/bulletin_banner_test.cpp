// The bulletin carousel on the test container's clock.
#include <gtest/gtest.h>

#include <QQuickItem>

#include "app/core/router/app_router.h"
#include "app/core/view/dialog_host.h"
#include "app/core/view/view_scope.h"
#include "app/features/home/bulletins/bulletin_banner_view_model.h"
#include "app/features/home/bulletins/bulletin_list_provider.h"
#include "runtime/clock.h"
#include "runtime/provider/provider_container.h"
#include "support/event_loop.h"
#include "support/qml/qml_screen_fixture.h"

using namespace std::chrono_literals;
using app::BulletinItem;
using app::BulletinType;

namespace {

// The server's list, answered ten seconds (on the test clock) after it is asked.
app::BulletinList g_lateList;
// The list is read when the sleep ends, not when the provider asks, so a test fills g_lateList
// first and then advances the clock by the full ten seconds.
rt::Task<app::BulletinList> lateBulletins(rt::Ref& ref) {
  co_await rt::sleepFor(ref.clock(), 10s);
  co_return app::BulletinList(g_lateList);  // a copy: g++ 12 moves from a returned global
}

// Tests queue the provider override first, then load the page, then wait for the view model's
// count before they touch the index.
class BulletinBannerTest : public testing_support::QmlScreenFixture {
 protected:
  app::BulletinBannerViewModel* vm() { return object<app::BulletinBannerViewModel>(); }
  void serve(app::BulletinList list) { overrides.push_back(app::serverBulletinListProvider.overrideWithValue(list)); }
  // One beat of the carousel: the clock jumps five seconds and the queued events run, so that a
  // turn due by then is visible to the next check.
  void tick() {
    clock.advance(5s);
    testing_support::drainEvents();
  }
  static BulletinItem normal(const char* title, const char* content = "") {
    return {QString::fromUtf8(title), QString::fromUtf8(content), std::nullopt, BulletinType::normal};
  }
};

TEST_F(BulletinBannerTest, ThreeBulletinsAdvanceEveryFiveSeconds) {
  serve({normal("A"), normal("B"), normal("C")});
  ASSERT_TRUE(load("BulletinBanner"));
  ASSERT_TRUE(waitUntil([&] { return vm()->count() == 3; }));
  EXPECT_TRUE(shown(item("bulletinMarks")));
  std::vector<int> seen{vm()->currentIndex()};
  // Three beats over three pages give 0, 1, 2 and 0 again, so the wrap after the last page is
  // covered too.
  for (int i = 0; i < 3; ++i) {
    tick();
    seen.push_back(vm()->currentIndex());
  }
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 0}));

  // A swipe moves the index; the rhythm goes on from there.
  vm()->setCurrentIndex(2);
  // From index 2 of three pages the next beat wraps to 0; a swipe that stopped the timer would
  // leave 2 here.
  tick();
  EXPECT_EQ(vm()->currentIndex(), 0);

  // Hidden window: no timer runs for the view.
  vm()->setActive(false);
  tick();
  EXPECT_EQ(vm()->currentIndex(), 0);
  vm()->setActive(true);
  // One beat after the return leads from 0 to 1: the beat that passed while inactive is not made
  // up for.
  tick();
  EXPECT_EQ(vm()->currentIndex(), 1);
}

TEST_F(BulletinBannerTest, AListThatArrivesAfterThePageIsShownWhenItComes) {
  g_lateList = {normal("A"), normal("B")};
  overrides.push_back(app::serverBulletinListProvider.overrideWith(&lateBulletins));
  auto* banner = load("BulletinBanner");
  ASSERT_TRUE(banner);
  // The provider is still asleep here, and the banner must not hold a gap open on the page while
  // it waits.
  EXPECT_FALSE(vm()->shown());
  EXPECT_EQ(banner->implicitHeight(), 0);

  clock.advance(10s);
  ASSERT_TRUE(waitUntil([&] { return vm()->count() == 2; }));
  EXPECT_TRUE(waitUntil([&] { return banner->implicitHeight() > 0; }));
  EXPECT_TRUE(shown(item("bulletinMarks")));
  // The rhythm runs from the page's start: the next beat or the one after.
  tick();
  // The second tick is conditional because there are two pages: if the first one already led to 1,
  // another would turn back to 0.
  if (vm()->currentIndex() == 0) tick();
  EXPECT_EQ(vm()->currentIndex(), 1) << "the pages turn once they are there";
}

TEST_F(BulletinBannerTest, OneBulletinNeverMovesAndHasNoMarks) {
  serve({normal("A", "a")});
  ASSERT_TRUE(load("BulletinBanner"));
  ASSERT_TRUE(waitUntil([&] { return vm()->count() == 1; }));
  EXPECT_FALSE(shown(item("bulletinMarks")));
  tick();
  tick();
  EXPECT_EQ(vm()->currentIndex(), 0);
}

TEST_F(BulletinBannerTest, EmptyListTakesNoSpace) {
  serve({});
  auto* banner = load("BulletinBanner");
  ASSERT_TRUE(banner);
  // An empty list has the same count as one that has not arrived, so there is no condition to wait
  // for; draining gives the answer time to reach the view model.
  testing_support::drainEvents();
  EXPECT_FALSE(vm()->shown());
  EXPECT_EQ(banner->implicitHeight(), 0);
}

TEST_F(BulletinBannerTest, BulletinDialogFallsBackToItsOwnTexts) {
  // The first item lacks a title and the second lacks content, so each dialog needs exactly one of
  // the two fallback texts.
  serve({normal("", "只有内容"), normal("标题")});
  ASSERT_TRUE(load("BulletinBanner"));
  ASSERT_TRUE(waitUntil([&] { return vm()->count() == 2; }));
  vm()->openBulletin(0);
  auto request = scope().dialogs().request(scope().dialogs().topId());
  ASSERT_TRUE(request.has_value());
  EXPECT_EQ(request->component, QStringLiteral("BulletinDialog"));
  EXPECT_EQ(request->title, QStringLiteral("系统公告"));
  EXPECT_EQ(request->message, QStringLiteral("只有内容"));
  vm()->openBulletin(1);
  // The second dialog opens while the first is still there, so the top id has to be asked for
  // again.
  request = scope().dialogs().request(scope().dialogs().topId());
  EXPECT_EQ(request->title, QStringLiteral("标题"));
  EXPECT_EQ(request->message, QStringLiteral("暂无内容"));
}

TEST_F(BulletinBannerTest, RenewalPageShowsItsFixedTitleAndLeadsToThePlans) {
  serve({{QStringLiteral("VIP到期提醒"), QString(), std::nullopt, BulletinType::vipRenewal}});
  prefs->setBool("onboarding_completed", true);
  prefs->setBool("auth_logged_in", true);
  ASSERT_TRUE(load("BulletinBanner"));
  ASSERT_TRUE(waitUntil([&] { return shown(item("bulletinRenew")); }));
  // The served item has another title and no content, so this sentence can only come from the page
  // itself.
  EXPECT_EQ(text(item("renewalText")), QStringLiteral("您的会员即将到期，及时续费"));
  click(item("bulletinRenew"));
  EXPECT_TRUE(waitUntil([&] { return scope().router().location() == QStringLiteral("/subscription"); }))
      << scope().router().location().toStdString();
}

}  // namespace
