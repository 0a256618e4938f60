/*
 * Drives the service's active-groups watch against the fake engine: a test asks for a stream,
 * posts JSON text through the fake, and checks what listeners receive and which engine calls were
 * logged. The client starts when watchActiveGroups is called, not when someone listens, and it is
 * shared by all watchers until the last of them is gone. Posted messages reach listeners through
 * the event loop, so tests pump it with processUntil before they look at results.
 * fake_command_port(13) gives the port of the running client, or 0 when there is none.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "fake_engine_fixture.h"
#include "log_capture.h"
#include "proxy_core/singbox/service/singbox_service_provider.h"
#include "runtime/error_text.h"
#include "runtime/provider/provider.h"

using namespace proxy_core;
using Groups = SingboxService::Groups;

namespace {

// One group with one item, whose delay of 42 is what Seen records for this message.
const char* kGroups = R"([{"tag":"select","type":"selector","selected":"proxy-0",
  "items":[{"tag":"proxy-0","type":"shadowsocks","url-test-delay":42}]}])";

// What one listener saw: values as their first group's first delay, errors
// as their text.
struct Seen {
  std::vector<std::int64_t> delays;
  std::vector<QString> errors;
  // Both callbacks capture this, so a Seen must outlive its subscription; the tests declare it
  // first, which makes it the later one to be destroyed.
  rt::Subscription listen(rt::ValueStream<Groups> s) {
    // A list without groups, or a first group without items, is recorded as -1, which keeps it
    // apart from a delay of 0.
    return s.listen(
        [this](const Groups& g) {
          delays.push_back(g.empty() || g[0].items.empty() ? -1 : g[0].items[0].urlTestDelay);
        },
        [this](std::exception_ptr e) { errors.push_back(rt::describeError(e)); });
  }
};

std::string groupsWithDelay(int delay) {
  return R"([{"tag":"select","type":"selector","selected":"p","items":[{"tag":"p","type":"direct","url-test-delay":)" +
         std::to_string(delay) + "}]}]";
}

// The temporary string lives until the call has returned, so its pointer is good only during the
// call. True means that the fake reported 1 for the post.
bool postGroups(int delay) { return fake_post_groups(groupsWithDelay(delay).c_str()) == 1; }

}  // namespace

// The engine is set up (so it can post), with a clean call log.
class ActiveGroupsTest : public FakeEngineTest {
 protected:
  // The base SetUp must come first, since it creates the service used here. The reset comes last
  // and drops the setup calls from the log, so tests can compare calls() with exact lists.
  void SetUp() override {
    FakeEngineTest::SetUp();
    ASSERT_TRUE(run(service->setup("/b", "/b", "/t", false)).has_value());
    fake_reset();
  }
};

TEST_F(ActiveGroupsTest, DeliversGroupsAndErrorsWhileListened) {
  auto stream = service->watchActiveGroups();
  // The port exists and the start is logged before anyone listens: watching alone starts the
  // client.
  const long long port = fake_command_port(13);
  ASSERT_NE(port, 0);
  EXPECT_EQ(calls(), QStringList{QStringLiteral("startCommandClient(13,%1)").arg(port)});

  Seen seen;
  auto sub = seen.listen(stream);
  EXPECT_TRUE(seen.delays.empty());  // nothing until the engine reports
  // Five messages give two values and three errors: 42, the engine's error text, a group with
  // missing fields, broken JSON, then 7. The final 7 shows that a bad message does not end the
  // stream.
  ASSERT_EQ(fake_post_groups(kGroups), 1);
  ASSERT_EQ(fake_post_groups("error: command server gone"), 1);
  ASSERT_EQ(fake_post_groups(R"([{"tag":"g"}])"), 1);
  ASSERT_EQ(fake_post_groups("{]"), 1);
  ASSERT_TRUE(postGroups(7));
  // Waiting for the second delay covers the errors too, since 7 was posted last and messages
  // arrive in order.
  ASSERT_TRUE(testing_support::processUntil([&] { return seen.delays.size() == 2; }));
  EXPECT_EQ(seen.delays, (std::vector<std::int64_t>{42, 7}));
  ASSERT_EQ(seen.errors.size(), 3u);
  EXPECT_EQ(seen.errors[0], " command server gone");  // the blank after "error:" stays
}

TEST_F(ActiveGroupsTest, LastListenerLeavingClosesThePortAndStopsTheClient) {
  LogCapture log;
  auto stream = service->watchActiveGroups();
  // Kept now because the fake reports 0 after the stop, and the closed port is still to be tried
  // below.
  const long long port = fake_command_port(13);
  Seen a, b;
  auto subA = a.listen(stream);
  auto subB = b.listen(stream);
  // Listener b remains, so this first cancel must leave the client running.
  subA.cancel();
  EXPECT_FALSE(calls().contains("stopCommandClient(13)"));
  EXPECT_NE(fake_command_port(13), 0);

  subB.cancel();
  EXPECT_EQ(calls().last(), "stopCommandClient(13)");
  EXPECT_EQ(fake_command_port(13), 0);
  EXPECT_FALSE(rt::ReceivePort::post(port, "[]", 2)) << "the group port must be closed";
  EXPECT_TRUE(log.contains("Debug [FFISingboxService.[ActiveGroupsClient]] stopping"));

  // The stream has ended: a new listener gets nothing and starts nothing.
  Seen late;
  auto subLate = late.listen(stream);
  EXPECT_EQ(calls().count("startCommandClient(13," + QString::number(port) + ")"), 1);
}

// The stream is destroyed at its closing brace without ever having had a listener; that alone must
// release the client which the watch started.
TEST_F(ActiveGroupsTest, StreamDroppedUnheardStopsTheClient) {
  { auto unused = service->watchActiveGroups(); }
  EXPECT_EQ(calls().last(), "stopCommandClient(13)");
  EXPECT_EQ(fake_command_port(13), 0);
}

TEST_F(ActiveGroupsTest, WatchersShareOneEngineClient) {
  auto first = service->watchActiveGroups();
  auto second = service->watchActiveGroups();
  Seen a, b;
  auto subA = a.listen(first);
  auto subB = b.listen(second);
  ASSERT_TRUE(postGroups(5));
  ASSERT_TRUE(testing_support::processUntil([&] { return a.delays.size() == 1 && b.delays.size() == 1; }));
  // The first watcher goes completely: its subscription is cancelled, then its stream is moved
  // into a scope that ends at once. The client must stay for the second.
  subA.cancel();
  { auto dropped = std::move(first); }
  // The substring matches start and stop entries alike, so an early stop would raise the size to
  // 2.
  EXPECT_EQ(calls().filter("CommandClient").size(), 1);  // one start, no stop yet
  ASSERT_TRUE(postGroups(6));
  ASSERT_TRUE(testing_support::processUntil([&] { return b.delays.size() == 2; }));
  // The stream object second is still in scope, so it is the cancel that stops the client, not the
  // stream's destruction.
  subB.cancel();
  EXPECT_EQ(calls().last(), "stopCommandClient(13)");
}

TEST_F(ActiveGroupsTest, NewWatcherSurvivesTheOldOneLeavingInEitherOrder) {
  // Old leaves after the new one watches (and before it listens).
  auto oldStream = service->watchActiveGroups();
  Seen old;
  auto oldSub = old.listen(oldStream);
  auto newStream = service->watchActiveGroups();
  oldSub.cancel();
  // Assigning an empty stream drops the old one. Nothing of the old watch is left now, while the
  // new stream has no listener yet.
  oldStream = {};
  Seen fresh;
  auto freshSub = fresh.listen(newStream);
  EXPECT_FALSE(calls().contains("stopCommandClient(13)"));
  ASSERT_TRUE(postGroups(11));
  ASSERT_TRUE(testing_support::processUntil([&] { return fresh.delays.size() == 1; }));
  freshSub.cancel();

  // Old leaves first: stop, then a new start on a new port.
  fake_reset();
  auto a = service->watchActiveGroups();
  Seen sa;
  auto subA = sa.listen(a);
  subA.cancel();
  auto b = service->watchActiveGroups();
  Seen sb;
  auto subB = sb.listen(b);
  const QStringList log = calls();
  ASSERT_EQ(log.size(), 3);
  EXPECT_TRUE(log[0].startsWith("startCommandClient(13,"));
  EXPECT_EQ(log[1], "stopCommandClient(13)");
  EXPECT_TRUE(log[2].startsWith("startCommandClient(13,"));
  // Both entries begin alike and differ in the port that follows, so this shows that the second
  // start got a port of its own.
  EXPECT_NE(log[0], log[2]);
  ASSERT_TRUE(postGroups(12));
  ASSERT_TRUE(testing_support::processUntil([&] { return sb.delays.size() == 1; }));
}

namespace {

// The build function runs again on a rebuild and so opens a new watch. AutoDispose releases the
// stream once the last listener has gone, which is what stops the client at the end of the test
// below.
inline const rt::StreamProvider<Groups> testGroupsProvider(
    "testGroupsProvider", [](rt::Ref& ref) { return ref.read(singboxServiceProvider)->watchActiveGroups(); },
    rt::Lifetime::AutoDispose);

}  // namespace

TEST_F(ActiveGroupsTest, ProviderRebuildKeepsTheNewClient) {
  rt::ProviderContainer c({singboxServiceProvider.overrideWithValue(service)});
  std::vector<std::int64_t> delays;
  auto sub = c.listen(testGroupsProvider, [&](const rt::AsyncValue<Groups>*, const rt::AsyncValue<Groups>& next) {
    // States that are still loading are skipped even if they hold a value, so an old delay carried
    // through a rebuild is not counted as a new one.
    if (next.hasValue() && !next.isLoading()) delays.push_back(next.requireValue()[0].items[0].urlTestDelay);
  });
  ASSERT_TRUE(postGroups(1));
  ASSERT_TRUE(testing_support::processUntil([&] { return delays.size() == 1; }));

  // The read makes the invalidated provider build again, which opens a new watch as the old one is
  // given up. Draining the loop lets leftover work of the old watch run before the port is
  // checked.
  c.invalidate(testGroupsProvider);
  c.read(testGroupsProvider);
  testing_support::drainEvents();
  ASSERT_NE(fake_command_port(13), 0) << "the rebuild silenced the new client";
  ASSERT_TRUE(postGroups(2));
  ASSERT_TRUE(testing_support::processUntil([&] { return delays.size() == 2; }));
  EXPECT_EQ(delays.back(), 2);

  sub.cancel();
  testing_support::drainEvents();
  EXPECT_EQ(fake_command_port(13), 0);
  EXPECT_EQ(calls().last(), "stopCommandClient(13)");
}

TEST_F(ActiveGroupsTest, RefusedStartRaisesTheEngineTextAndClosesThePort) {
  LogCapture log;
  fake_set_result("startCommandClient", "command server not running");
  try {
    service->watchActiveGroups();
    FAIL() << "no exception";
  } catch (const rt::Error& e) {
    EXPECT_EQ(e.message(), "command server not running");
  }
  EXPECT_TRUE(
      log.contains("Error [FFISingboxService.[ActiveGroupsClient]] error starting: command server not running"));
  // The watch threw, so there is no stream and no open port to ask for; the number is taken from
  // the logged call instead.
  const auto port = QRegularExpression(R"(startCommandClient\(13,(\d+)\))").match(calls().join('\n')).captured(1);
  ASSERT_FALSE(port.isEmpty());
  EXPECT_FALSE(rt::ReceivePort::post(port.toLongLong(), "[]", 2));
  // The client never started, so there is nothing to stop.
  EXPECT_FALSE(calls().contains("stopCommandClient(13)"));

  // A failed stop is logged, not raised.
  fake_reset();
  // The reset has cleared the refused start, so this watch succeeds. The failing stop then runs
  // while the stream is destroyed, a place from which an exception could not sensibly leave.
  fake_set_result("stopCommandClient", "no such client");
  { auto s = service->watchActiveGroups(); }
  EXPECT_TRUE(log.contains("Error [FFISingboxService.[ActiveGroupsClient]] failed stopping: no such client"));
}
