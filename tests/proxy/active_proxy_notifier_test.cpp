/*
 * Checks how the active outbound's state follows the engine's group messages and the connection.
 * setRunning decides whether there is a connection, watch builds the notifier, and a build with a
 * running connection starts command client 13, over which post delivers messages. The fake engine
 * logs its calls and keeps the client's port, so the tests can tell an open subscription from a
 * stopped one. post succeeds once the state has changed, so two messages in a row must lead to
 * different states; that is why the delays vary.
 */
#include <gtest/gtest.h>

#include "active_proxy_fixture.h"
#include "support/log_capture.h"

using namespace proxy_core;
using testing_support::ActiveProxyTest;
using testing_support::drainEvents;
using testing_support::selectAndAuto;

// The first group names proxy-1 as selected, yet the state is auto, its first member. The proxy-0
// in it comes from the second group, which describes what auto has chosen.
TEST_F(ActiveProxyTest, ActiveOutboundIsTheFirstMemberOfTheFirstGroup) {
  setRunning(true);
  watch();
  EXPECT_TRUE(state().isLoading());  // until the engine's first message
  ASSERT_EQ(countCalls("startCommandClient(13,"), 1);
  ASSERT_TRUE(post(selectAndAuto()));
  EXPECT_EQ(state(), State::data({"auto", ProxyType::urltest, 120, QStringLiteral("proxy-0")}));

  // New delays arrive with the next message.
  ASSERT_TRUE(post(selectAndAuto(55)));
  EXPECT_EQ(state().valueOrNull()->urlTestDelay, 55);
}

TEST_F(ActiveProxyTest, UnusableMessagesAreErrorsUntilTheNextGoodOne) {
  struct Case {
    const char* name;
    const char* message;
    std::optional<ProxyFailure> failure;  // none: just some error
  };
  // After "error:" the engine's text is kept as it is, including the leading space. A malformed
  // message must be a ProxyFailure too, but its wording is left open.
  const Case cases[] = {
      {"no groups", "[]", ProxyFailure::unexpected(QStringLiteral("no outbound group"))},
      {"first group without items", R"([{"tag":"select","type":"selector","selected":"proxy-0"}])",
       ProxyFailure::unexpected(QStringLiteral("group [select] has no members"))},
      {"engine error", "error: command server gone", ProxyFailure::unexpected(QStringLiteral(" command server gone"))},
      {"malformed", "{]", std::nullopt},
  };
  setRunning(true);
  watch();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from good data, which also shows that the error before it did not end the
    // stream.
    ASSERT_TRUE(post(selectAndAuto()));
    ASSERT_TRUE(state().hasData());
    ASSERT_TRUE(post(c.message));
    ASSERT_TRUE(state().hasError());
    const auto failure = failureOf(state());
    ASSERT_TRUE(failure.has_value());
    if (c.failure) EXPECT_EQ(*failure, *c.failure);
  }
  ASSERT_TRUE(post(selectAndAuto(7)));
  EXPECT_EQ(state().valueOrNull()->urlTestDelay, 7);
  EXPECT_EQ(countCalls("startCommandClient(13,"), 1);  // one subscription throughout
}

// A status that is not yet known is loading, and a known "not running" is a failure. Neither may
// start a command client.
TEST_F(ActiveProxyTest, NotConnectedIsServiceNotRunningWithoutACommandClient) {
  watch();
  EXPECT_TRUE(state().isLoading());  // no status yet
  setRunning(false);
  EXPECT_EQ(failureOf(state()), ProxyFailure(ServiceNotRunning{}));
  EXPECT_EQ(countCalls("startCommandClient"), 0);
}

TEST_F(ActiveProxyTest, DisconnectGivesServiceNotRunningAndStopsTheSubscription) {
  setRunning(true);
  watch();
  ASSERT_TRUE(post(selectAndAuto()));
  // A port other than 0 means that the client is open, so the 0 after the disconnect is a real
  // change.
  ASSERT_NE(fake_command_port(13), 0);

  setRunning(false);
  EXPECT_EQ(failureOf(state()), ProxyFailure(ServiceNotRunning{}));
  EXPECT_EQ(fake_command_port(13), 0);
  EXPECT_EQ(calls().last(), "stopCommandClient(13)");

  // Connecting again opens a new subscription that delivers.
  setRunning(true);
  EXPECT_EQ(countCalls("startCommandClient(13,"), 2);
  ASSERT_TRUE(post(selectAndAuto(9)));
  EXPECT_EQ(state().valueOrNull()->urlTestDelay, 9);
}

TEST_F(ActiveProxyTest, RebuildWhileConnectedKeepsTheNewCommandClient) {
  setRunning(true);
  watch();
  ASSERT_TRUE(post(selectAndAuto(1)));

  // Goes round twice, so that a build which is itself a rebuild also hands over properly.
  for (int round = 2; round <= 3; ++round) {
    SCOPED_TRACE(round);
    container->invalidate(activeProxyNotifierProvider);
    drainEvents();
    EXPECT_TRUE(state().isLoading());
    // The previous build's subscription ended, but it did not take the new
    // build's command client with it.
    EXPECT_NE(fake_command_port(13), 0);
    EXPECT_NE(calls().last(), "stopCommandClient(13)");
    ASSERT_TRUE(post(selectAndAuto(round)));
    EXPECT_EQ(state().valueOrNull()->urlTestDelay, round);
  }
}

TEST_F(ActiveProxyTest, EngineRefusingTheCommandClientIsAnErrorWithItsText) {
  // Must be set before the notifier is built, because the build is what starts the command client.
  fake_set_result("startCommandClient", "command server not running");
  setRunning(true);
  watch();
  ASSERT_TRUE(state().hasError());
  EXPECT_EQ(state().errorText(), "command server not running");
}

TEST_F(ActiveProxyTest, StateOutlivesItsLastListenerByTwentySeconds) {
  setRunning(true);
  watch();
  ASSERT_TRUE(post(selectAndAuto()));

  // A listener coming back within the delay finds the same state.
  sub.cancel();
  // Lets the cancel take effect, so that the delay starts before the clock moves.
  drainEvents();
  clock.advance(rt::Millis(19'000));
  drainEvents();
  ASSERT_TRUE(container->exists(activeProxyNotifierProvider));
  watch();
  EXPECT_TRUE(state().hasData());
  EXPECT_EQ(countCalls("startCommandClient(13,"), 1);

  sub.cancel();
  drainEvents();
  // The delay starts anew with the second cancel: the 19 seconds from before do not count, and the
  // state lives until exactly 20,000 ms, when the command client goes with it.
  clock.advance(rt::Millis(19'999));
  drainEvents();
  EXPECT_TRUE(container->exists(activeProxyNotifierProvider));
  EXPECT_NE(fake_command_port(13), 0);
  clock.advance(rt::Millis(1));
  drainEvents();
  EXPECT_FALSE(container->exists(activeProxyNotifierProvider));
  EXPECT_EQ(fake_command_port(13), 0);
}
