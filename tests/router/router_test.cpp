/*
 * Drives AppRouter over in-memory preferences and checks where navigation ends up. A test stores
 * the two flags, navigates, and compares the location or the whole stack. The flags have to be
 * stored before the navigation they should affect, because redirects read them at that moment. The
 * async variants are awaited for their result, while the plain ones need the event loop to run
 * before the stack is looked at. The route table, page lookup and redirect chain are also tested
 * without a router.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "app/core/network/unauthorized_hook.h"
#include "app/core/router/app_router.h"
#include "app/core/router/route_table.h"
#include "app/core/router/webview_extra.h"
#include "proxy_core/core/preferences/shared_preferences_provider.h"
#include "runtime/provider/provider_container.h"
#include "support/event_loop.h"

using app::AppRouter;
using testing_support::await;

namespace {

// An absent flag means that the key is not stored at all, as on a first start, which is different
// from a stored false.
struct Flags {
  std::optional<bool> onboarded;
  std::optional<bool> signedIn;
};

class RouterTest : public ::testing::Test {
 protected:
  void useFlags(Flags f) {
    // An absent flag removes its key, so a second useFlags in the same test leaves nothing behind
    // from the first.
    auto set = [this](const char* key, std::optional<bool> v) {
      if (v)
        store->setBool(QString::fromLatin1(key), *v);
      else
        store->remove(QString::fromLatin1(key));
    };
    set("onboarding_completed", f.onboarded);
    set("auth_logged_in", f.signedIn);
  }
  // Listed from the bottom of the stack to the top; the last entry is the page on show.
  QStringList stackLocations() const {
    QStringList out;
    for (const auto& e : router.stack()) out << e.location;
    return out;
  }

  // Order matters: the container is built from the store and the router from the container.
  // Destruction runs in reverse, so the router goes first.
  std::shared_ptr<proxy_core::SharedPreferences> store = proxy_core::SharedPreferences::inMemory();
  rt::ProviderContainer container{{proxy_core::sharedPreferencesProvider.overrideWithValue(store)}};
  AppRouter router{container};
};

TEST(RouteTable, DeclaresTheRoutesInOrderWithTheirPages) {
  QStringList paths, pages;
  for (const auto& r : app::appRoutes()) {
    paths << r.path;
    pages << r.page;
  }
  EXPECT_EQ(paths, (QStringList{"/onboarding",
                                "/nodes",
                                "/connection-optimization",
                                "/orders",
                                "/notifications",
                                "/about",
                                "/tutorial",
                                "/webview",
                                "/customer-service",
                                "/feedback",
                                "/feedback-history",
                                "/device-management",
                                "/account-deletion",
                                "/login",
                                "/register",
                                "/forgot-password",
                                "/bind-account",
                                "/invite",
                                "/home",
                                "/subscription",
                                "/profile"}));
  EXPECT_EQ(pages.mid(0, 3), (QStringList{"OnboardingScreen", "NodeSelectionScreen", "ConnectionOptimizationScreen"}));
  // Index 13 is /login in the list above, so the slice covers /login to /invite.
  EXPECT_EQ(pages.mid(13, 5), (QStringList{"LoginScreen", "RegisterScreen", "ForgotPasswordScreen", "BindAccountScreen",
                                           "InviteScreen"}));
  // The three tabs /home, /subscription and /profile share one page, which is what lets a tab
  // switch keep it.
  EXPECT_EQ(pages.mid(18), (QStringList{"MainScreen", "MainScreen", "MainScreen"}));
  // The query is ignored when a route is looked up; an unknown path gives a null pointer.
  EXPECT_EQ(app::findRoute("/login?x=1")->page, "LoginScreen");
  EXPECT_EQ(app::findRoute("/nowhere"), nullptr);
}

TEST(PageSource, AScreenWithoutItsFileIsThePlainPage) {
  EXPECT_EQ(AppRouter::pageSource("MainScreen"), QUrl("qrc:/qt/qml/Kestrel/MainScreen.qml"));
  // A name without a page file, the empty name included, gives the placeholder, so such a route
  // still has something to load.
  EXPECT_EQ(AppRouter::pageSource("NoSuchScreen"), QUrl("qrc:/qt/qml/Kestrel/PlaceholderScreen.qml"));
  EXPECT_EQ(AppRouter::pageSource(""), QUrl("qrc:/qt/qml/Kestrel/PlaceholderScreen.qml"));
}

TEST(InitialLocation, PlatformRootMeansOnboarding) {
  EXPECT_EQ(AppRouter::initialLocation("/"), "/onboarding");
  // An empty path is treated like the root; a path to a particular page passes through unchanged.
  EXPECT_EQ(AppRouter::initialLocation(""), "/onboarding");
  EXPECT_EQ(AppRouter::initialLocation("/about"), "/about");
}

// The target is what the test asks for, and landsOn is the location once all redirects are done.
// The name becomes part of the test's name, so it is limited to letters, digits and underscores.
struct RedirectCase {
  const char* name;
  Flags flags;
  const char* target;
  const char* landsOn;
};

class RedirectTable : public RouterTest, public ::testing::WithParamInterface<RedirectCase> {};

TEST_P(RedirectTable, LandsWhereTheFlagsSay) {
  const auto& c = GetParam();
  useFlags(c.flags);
  // True means that the navigation ended on a page, not that it ended on the target.
  EXPECT_TRUE(await(router.goAsync(c.target)));
  EXPECT_EQ(router.location(), c.landsOn);
}

// Missing flags count as false, so the first and last rows' users both belong on /onboarding. An
// onboarded user without sign-in may stay on the login, register and forgot-password pages and is
// sent to /login from the others listed. The row with a query shows that the whole location is
// compared: /login?x=1 is not taken for /login, so it is redirected there and loses its query.
// Being signed in without being onboarded has no stable answer and is tested separately below.
INSTANTIATE_TEST_SUITE_P(
    Router, RedirectTable,
    ::testing::Values(RedirectCase{"FirstStartOnboardingStays", {}, "/onboarding", "/onboarding"},
                      RedirectCase{"FirstStartAnythingElseGoesToOnboarding", {}, "/home", "/onboarding"},
                      RedirectCase{"OnboardedLoginStays", {true, false}, "/login", "/login"},
                      RedirectCase{"OnboardedRegisterStays", {true, false}, "/register", "/register"},
                      RedirectCase{
                          "OnboardedForgotPasswordStays", {true, false}, "/forgot-password", "/forgot-password"},
                      RedirectCase{"OnboardedLoginWithQueryIsNotLogin", {true, false}, "/login?x=1", "/login"},
                      RedirectCase{"OnboardedHomeNeedsSignIn", {true, false}, "/home", "/login"},
                      RedirectCase{"OnboardedOnboardingNeedsSignIn", {true, false}, "/onboarding", "/login"},
                      RedirectCase{"SignedInOnboardingGoesHome", {true, true}, "/onboarding", "/home"},
                      RedirectCase{"SignedInLoginGoesHome", {true, true}, "/login", "/home"},
                      RedirectCase{"SignedInRegisterGoesHome", {true, true}, "/register", "/home"},
                      RedirectCase{"SignedInNodesStays", {true, true}, "/nodes", "/nodes"},
                      RedirectCase{"SignedInForgotPasswordStays", {true, true}, "/forgot-password", "/forgot-password"},
                      RedirectCase{"StoredFalseCountsAsFalse", {false, false}, "/profile", "/onboarding"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RouterTest, StartGoesToTheInitialLocationOnce) {
  router.start();
  // start does not wait for its navigation, so the first page has to be waited for.
  ASSERT_TRUE(testing_support::processUntil([&] { return router.depth() == 1; }));
  EXPECT_EQ(router.location(), "/onboarding");
  router.start();
  testing_support::drainEvents();
  EXPECT_EQ(router.depth(), 1);
}

TEST_F(RouterTest, ReadsTheFlagsAfreshForEveryNavigation) {
  EXPECT_TRUE(await(router.goAsync("/home")));
  EXPECT_EQ(router.location(), "/onboarding");
  // The same router sees the new values, so it must not keep the flags it read for the previous
  // navigation.
  useFlags({true, true});
  EXPECT_TRUE(await(router.goAsync("/home")));
  EXPECT_EQ(router.location(), "/home");
}

TEST_F(RouterTest, SignedInButNotOnboardedIsStoppedByTheRedirectLimit) {
  // These flags contradict each other: not being onboarded sends /home to /onboarding, and being
  // signed in sends /onboarding back to /home.
  useFlags({false, true});
  // Attached before navigating, since a spy records only signals sent after it is created.
  QSignalSpy failed(&router, &AppRouter::navigationFailed);
  // The first navigation still shows a page: the introduction.
  EXPECT_TRUE(await(router.goAsync("/onboarding")));
  EXPECT_EQ(router.location(), "/onboarding");
  ASSERT_EQ(failed.count(), 1);
  const QString error = failed.at(0).at(0).toString();
  EXPECT_TRUE(error.startsWith("too many redirects")) << error.toStdString();
  // onboarding => home => onboarding ... : six hops is one past the limit.
  EXPECT_EQ(error.count("=>"), app::kRedirectLimit + 1) << error.toStdString();

  // Later navigations are refused and leave the page as it is.
  EXPECT_FALSE(await(router.pushAsync("/nodes")));
  EXPECT_EQ(stackLocations(), QStringList{"/onboarding"});
}

// Flags that change between reads make a chain of any length:
// /home => /onboarding => /login => /home => /onboarding => /login, five
// redirects; a sixth read that sends /login on to /home is one too many.
rt::Task<app::RedirectFlags> cycleFlags(int* reads, bool signInAtTheEnd) {
  // The counter lives with the caller because every read is a new coroutine. Reads 0 to 4 redirect
  // in the order given above.
  const int n = (*reads)++;
  // Has to come before the cycle, where 5 % 3 = 2 would report a signed-in user. At this read the
  // location is /login: without sign-in it stays there, and with sign-in it goes to /home as the
  // sixth redirect.
  if (n == 5) co_return app::RedirectFlags{true, signInAtTheEnd};
  switch (n % 3) {
    case 0:
      co_return app::RedirectFlags{false, false};
    case 1:
      co_return app::RedirectFlags{true, false};
    default:
      co_return app::RedirectFlags{true, true};
  }
}

TEST(RedirectLimit, FiveRedirectsInARowAreAllowedASixthIsNot) {
  int reads = 0;
  auto five = await(app::resolveRedirects("/home", [&reads] { return cycleFlags(&reads, false); }));
  ASSERT_TRUE(five) << five.error().toStdString();
  EXPECT_EQ(*five, "/login");
  // Five reads that redirect, and a sixth that lets /login stand.
  EXPECT_EQ(reads, 6);

  reads = 0;
  auto six = await(app::resolveRedirects("/home", [&reads] { return cycleFlags(&reads, true); }));
  ASSERT_FALSE(six);
  EXPECT_TRUE(six.error().startsWith("too many redirects")) << six.error().toStdString();
}

TEST_F(RouterTest, PushPopAndGo) {
  useFlags({true, true});
  EXPECT_TRUE(await(router.goAsync("/home")));
  // Neither push is awaited; the stack below shows that they are carried out in the order of the
  // calls.
  router.push("/nodes");
  router.push("/about");
  testing_support::drainEvents();
  EXPECT_EQ(stackLocations(), (QStringList{"/home", "/nodes", "/about"}));
  EXPECT_TRUE(router.canPop());
  router.pop();
  testing_support::drainEvents();
  EXPECT_EQ(stackLocations(), (QStringList{"/home", "/nodes"}));
  EXPECT_EQ(router.location(), "/nodes");
  // go replaces the whole stack.
  EXPECT_TRUE(await(router.goAsync("/orders")));
  EXPECT_EQ(stackLocations(), QStringList{"/orders"});
  // The last page stays.
  router.pop();
  testing_support::drainEvents();
  EXPECT_EQ(stackLocations(), QStringList{"/orders"});
}

TEST_F(RouterTest, SwitchingTabsKeepsTheMainScreen) {
  useFlags({true, true});
  EXPECT_TRUE(await(router.goAsync("/home")));
  // The key tells one page entry from another even when the location changes.
  const int key = router.stack().front().key;
  // Placed above the main screen so that the next go has something to clear; the depth of 1 shows
  // that it does.
  router.push("/invite");
  EXPECT_TRUE(await(router.goAsync("/subscription")));
  ASSERT_EQ(router.depth(), 1);
  // Both locations use MainScreen, so the entry keeps its key and just its location changes. Going
  // to /nodes needs another page and therefore a new key.
  EXPECT_EQ(router.stack().front().key, key);
  EXPECT_EQ(router.location(), "/subscription");
  EXPECT_TRUE(await(router.goAsync("/nodes")));
  EXPECT_NE(router.stack().front().key, key);
}

TEST_F(RouterTest, PushIsRedirectedToo) {
  useFlags({true, false});
  EXPECT_TRUE(await(router.goAsync("/login")));
  EXPECT_TRUE(await(router.pushAsync("/invite")));
  // The redirected push adds its own entry although /login is already on top; equal locations are
  // not merged.
  EXPECT_EQ(stackLocations(), (QStringList{"/login", "/login"}));
}

TEST_F(RouterTest, UnknownPathIsRefused) {
  useFlags({true, true});
  EXPECT_TRUE(await(router.goAsync("/home")));
  EXPECT_FALSE(await(router.goAsync("/nowhere")));
  // A refused path leaves the current page in place.
  EXPECT_EQ(router.location(), "/home");
}

TEST_F(RouterTest, ForcedSignOutNavigatesThroughTheRouter) {
  useFlags({true, true});
  EXPECT_TRUE(await(router.goAsync("/nodes")));
  // The sign-out must be stored before the navigator is called. With the old flags, the redirect
  // would send /login straight on to /home.
  useFlags({true, false});
  // Nothing in this test installs the navigator, so it has to be in place once the fixture's
  // router exists.
  ASSERT_TRUE(app::unauthorizedNavigator);
  app::unauthorizedNavigator("/login");
  // The navigator is not awaited here, so the test polls for the new location.
  ASSERT_TRUE(testing_support::processUntil([&] { return router.location() == "/login"; }));
}

struct ExtraCase {
  const char* name;
  QVariant extra;
  app::WebViewArgs expected;
};

class WebViewExtra : public RouterTest, public ::testing::WithParamInterface<ExtraCase> {};

TEST_P(WebViewExtra, TitleAndUrlAreTexts) {
  useFlags({true, true});
  const auto& c = GetParam();
  EXPECT_TRUE(await(router.pushAsync("/webview", c.extra)));
  EXPECT_EQ(app::webViewArgs(router.stack().back().extra), c.expected);
  // The title must also reach the properties in the router's page list, not just the extra kept on
  // the stack.
  const QVariantMap props = router.pages().back().toMap().value("properties").toMap();
  EXPECT_EQ(props.value("title").toString(), c.expected.title);
}

// Whatever is passed as extra, both arguments end up as texts. The number 7 becomes "7", and a
// missing or null member becomes an empty text. An extra that is not a map gives two empty texts,
// even when it is itself an address.
INSTANTIATE_TEST_SUITE_P(
    Router, WebViewExtra,
    ::testing::Values(
        ExtraCase{"TitleAndUrl",
                  QVariantMap{{"title", "用户协议"}, {"url", "https://example.com/a"}},
                  {"用户协议", "https://example.com/a"}},
        ExtraCase{"UrlWithoutTitle", QVariantMap{{"url", "https://example.com/a"}}, {"", "https://example.com/a"}},
        ExtraCase{"NoExtra", QVariant(), {"", ""}},
        ExtraCase{"NonTextMembersAsText", QVariantMap{{"title", 7}, {"url", QVariant()}}, {"7", ""}},
        ExtraCase{"NotAMap", QVariant(QStringLiteral("https://example.com")), {"", ""}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
