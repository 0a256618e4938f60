/*
 * Drives the whole app from the introduction to the login page. The button moves one page forward,
 * and on the last page it stores the completed flag and changes the route.
 */
#include "support/qml/app_view_fixture.h"

using OnboardingScreen = testing_support::AppViewFixture;

TEST_F(OnboardingScreen, FinishingTheOnboardingStoresTheFlagAndLandsOnLogIn) {
  showApp();
  ASSERT_TRUE(waitForLocation(QStringLiteral("/onboarding")));
  auto* button = waitForItem(QStringLiteral("onboardingButton"));
  ASSERT_NE(button, nullptr);
  auto* vm = root()->findChild<QObject*>(QStringLiteral("onboardingViewModel"));
  ASSERT_NE(vm, nullptr);
  EXPECT_EQ(vm->property("buttonText").toString(), QStringLiteral("下一步"));
  click(QStringLiteral("onboardingButton"));
  EXPECT_EQ(vm->property("currentIndex").toInt(), 1);
  EXPECT_EQ(vm->property("buttonText").toString(), QStringLiteral("下一步"));
  // A swipe to the last page changes the label without a press.
  auto* pages = find(QStringLiteral("onboardingPages"));
  ASSERT_NE(pages, nullptr);
  // Sets the view's index directly, so the view model has to follow the view and not just its own
  // button.
  pages->setProperty("currentIndex", 2);
  EXPECT_TRUE(waitFor([&] { return vm->property("buttonText").toString() == QStringLiteral("开始使用"); }));
  // Reaching the last page is not enough; the flag may be stored only after the final press.
  EXPECT_FALSE(prefs->containsKey(QStringLiteral("onboarding_completed")));

  click(QStringLiteral("onboardingButton"));
  ASSERT_TRUE(waitForLocation(QStringLiteral("/login")));
  EXPECT_EQ(prefs->getBool(QStringLiteral("onboarding_completed")), true);
  EXPECT_EQ(router().depth(), 1) << "no way back to the introduction";
  EXPECT_NE(waitForItem(QStringLiteral("loginScreen")), nullptr);
}
