/*
 * Exercises what a 401 sets off in the client: the hook runs, the stored sign-in and its token are
 * cleared, the sign-in state is told and the router is sent to /login. The fixture installs a
 * counting hook, a navigator that records its targets and a server that answers 401. signIn()
 * writes the state that should be lost, and signedOut() checks that all of it is gone. A global
 * flag keeps one sign-out from running twice until a new sign-in resets it.
 */
#include <qcoro/qcorotimer.h>

#include "network/dio_client_fixture.h"
#include "runtime/error_text.h"
#include "support/failing_preferences.h"

using namespace network_test;
using testing_support::FixtureReply;

namespace {

// The hooks and the navigator report through globals, which outlive a test, so SetUp clears them.
int g_hookCalls = 0;
QStringList g_navigations;

rt::Task<void> slowHook() {
  ++g_hookCalls;
  // Long enough for the other answers to arrive while this one signs out.
  co_await QCoro::sleepFor(std::chrono::milliseconds(100));
}

rt::Task<void> failingHook() {
  ++g_hookCalls;
  // The unreachable co_return below keeps this a coroutine, so the error is handed to the task's
  // promise instead of leaving the call directly.
  throw rt::Error(QStringLiteral("vpn abort failed"));
  co_return;
}

}  // namespace

class Unauthorized : public DioClientFixture {
 protected:
  void SetUp() override {
    // The base setup goes first, so the hooks, client setup and reply chosen here are the ones
    // that stand.
    DioClientFixture::SetUp();
    g_hookCalls = 0;
    g_navigations.clear();
    app::onUnauthorized = slowHook;
    app::unauthorizedNavigator = [](const QString& to) { g_navigations.append(to); };
    setUpClient({{QStringLiteral("app_key"), QStringLiteral("k")}});
    server.setReply(FixtureReply::json(401, R"({"code":401,"msg":"登录已失效，请重新登录"})"));
  }

  void signIn(const QString& token) {
    prefs->setBool(QStringLiteral("auth_logged_in"), true);
    prefs->setBool(QStringLiteral("is_guest"), false);
    prefs->setString(QStringLiteral("auth_user"), QStringLiteral(R"({"id":1})"));
    // In a helper, ASSERT_TRUE returns only from the helper; the calling test goes on after a
    // failure.
    ASSERT_TRUE(testing_support::await(client.authToken().save(token)));
  }

  // The token is looked up in the credential store and in the client's memory, because clearing
  // one would leave it in the other. auth_logged_in has to be false, while the other two keys have
  // to be gone.
  bool signedOut() {
    const auto stored = testing_support::await(creds->read(QStringLiteral("auth_token")));
    return prefs->getBool(QStringLiteral("auth_logged_in")) == false &&
           !prefs->containsKey(QStringLiteral("is_guest")) && !prefs->containsKey(QStringLiteral("auth_user")) &&
           !stored.has_value() && client.authToken().current().isEmpty();
  }
};

TEST_F(Unauthorized, ConcurrentAnswersSignOutOnceAndANewSignInCanBeEndedAgain) {
  signIn(QStringLiteral("first"));
  // All three requests are started before the first is awaited. The hook then holds the sign-out
  // open for 100 ms while the other 401s come in; each caller still gets its own 401, but the hook
  // runs once.
  auto a = client.get(QStringLiteral("/api/get_userinfo"));
  auto b = client.get(QStringLiteral("/api/device_list"));
  auto c = client.get(QStringLiteral("/api/checkin_bonus"));
  EXPECT_EQ(testing_support::await(std::move(a)).errorCode, 401);
  EXPECT_EQ(testing_support::await(std::move(b)).errorCode, 401);
  const auto third = testing_support::await(std::move(c));
  EXPECT_EQ(third.errorCode, 401);
  EXPECT_EQ(third.msg, QStringLiteral("登录已失效，请重新登录"));
  EXPECT_EQ(server.requests().size(), 3);
  EXPECT_EQ(g_hookCalls, 1);
  EXPECT_EQ(g_navigations, QStringList{QStringLiteral("/login")});
  EXPECT_TRUE(signedOut());
  EXPECT_TRUE(app::unauthorizedHandled);

  // Still signed out: more 401s change nothing.
  get(QStringLiteral("/api/get_userinfo"));
  EXPECT_EQ(g_hookCalls, 1);

  // A new sign-in whose token is refused as well must not leave the user stuck.
  signIn(QStringLiteral("second"));
  // The new sign-in has reset the flag, so the next 401 counts again and brings the hook calls to
  // two.
  EXPECT_FALSE(app::unauthorizedHandled);
  get(QStringLiteral("/api/get_userinfo"));
  EXPECT_EQ(server.requests().last().header("Authorization"), QStringLiteral("Bearer second"));
  EXPECT_EQ(g_hookCalls, 2);
  EXPECT_EQ(g_navigations.size(), 2);
  EXPECT_TRUE(signedOut());
}

TEST_F(Unauthorized, ALateAnswerOfAnEarlierSignInDoesNotEndTheNewOne) {
  signIn(QStringLiteral("old"));
  FixtureReply slow = FixtureReply::json(401, R"({"code":401})");
  // The delay leaves time to sign in anew between the arrival of the request and its answer.
  slow.delayMs = 150;
  server.setReply(slow);
  auto late = client.get(QStringLiteral("/api/get_userinfo"));
  // Waiting for the server to hold the request makes sure it left with the token "old". Without
  // this it might carry "new", and its 401 would rightly end the new sign-in.
  ASSERT_TRUE(testing_support::processUntil([&] { return server.requests().size() == 1; }));
  signIn(QStringLiteral("new"));
  EXPECT_EQ(testing_support::await(std::move(late)).errorCode, 401);
  // The caller still sees the 401, but it belongs to a token no longer in use, so neither the hook
  // nor the clearing runs.
  EXPECT_EQ(g_hookCalls, 0);
  EXPECT_EQ(client.authToken().current(), QStringLiteral("new"));
  EXPECT_EQ(prefs->getBool(QStringLiteral("auth_logged_in")), true);
}

TEST_F(Unauthorized, TheSignInStateHearsOfItAfterTheKeysAreClearedAndBeforeTheRouter) {
  signIn(QStringLiteral("t"));
  QStringList order;
  app::onForcedSignOut = [&] {
    // signedOut() is evaluated at the moment of the call, so the recorded text tells whether the
    // keys and the token were already gone.
    order << (signedOut() ? QStringLiteral("reset after clearing") : QStringLiteral("too early"));
  };
  app::unauthorizedNavigator = [&](const QString& to) { order << to; };
  get(QStringLiteral("/api/get_userinfo"));
  EXPECT_EQ(order, (QStringList{QStringLiteral("reset after clearing"), QStringLiteral("/login")}));
}

TEST_F(Unauthorized, HookAndRouterFailuresAreIgnored) {
  // The hook fails before the clearing and the router after it; the clearing in between has to be
  // complete all the same, and the request still returns its 401.
  app::onUnauthorized = failingHook;
  app::unauthorizedNavigator = [](const QString&) { throw rt::Error(QStringLiteral("no router")); };
  signIn(QStringLiteral("t"));
  EXPECT_EQ(get(QStringLiteral("/api/get_userinfo")).errorCode, 401);
  EXPECT_EQ(g_hookCalls, 1);
  EXPECT_TRUE(signedOut());
}

TEST_F(Unauthorized, OtherStatusesLeaveTheSignInAlone) {
  signIn(QStringLiteral("t"));
  // The fixture's default reply is a 401, so each round replaces it.
  for (int status : {403, 500}) {
    server.setReply(FixtureReply::json(status, R"({"code":1,"msg":"no"})"));
    get(QStringLiteral("/api/get_userinfo"));
  }
  EXPECT_EQ(g_hookCalls, 0);
  EXPECT_EQ(client.authToken().current(), QStringLiteral("t"));
  EXPECT_EQ(prefs->getBool(QStringLiteral("auth_logged_in")), true);
}

TEST_F(Unauthorized, FirstFailingWriteEndsTheClearing) {
  // Writes to is_guest fail through this wrapper, so the starting values are put in through
  // inner().
  auto failing = std::make_shared<testing_support::FailingPreferences>(QSet<QString>{QStringLiteral("is_guest")});
  failing->inner().setBool(QStringLiteral("is_guest"), true);
  failing->inner().setString(QStringLiteral("auth_user"), QStringLiteral("{}"));
  client.setPreferences(failing);
  ASSERT_TRUE(testing_support::await(client.authToken().save(QStringLiteral("t"))));

  EXPECT_EQ(get(QStringLiteral("/api/get_userinfo")).errorCode, 401);
  // The result shows the order of the clearing: auth_logged_in is written first, then is_guest
  // fails, and so auth_user and the token are never reached.
  EXPECT_EQ(failing->getBool(QStringLiteral("auth_logged_in")), false);
  EXPECT_TRUE(failing->containsKey(QStringLiteral("is_guest")));
  EXPECT_TRUE(failing->containsKey(QStringLiteral("auth_user")));
  EXPECT_EQ(client.authToken().current(), QStringLiteral("t")) << "stopped before the token";
  EXPECT_EQ(g_navigations, QStringList{QStringLiteral("/login")}) << "the router step still runs";
}
