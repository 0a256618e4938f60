/*
 * Checks how the service turns its operations into engine calls and the engine's answers into
 * results. An operation is deferred: building it calls nothing, while running it calls the engine
 * on another thread and reads empty text as success and other text as the failure. Status travels
 * separately, as JSON that the engine posts to a port and that listeners receive through the event
 * loop as values or errors. init must have run exactly once before setup or statusStream is used,
 * which the fixture sees to.
 */
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "fake_engine_fixture.h"
#include "log_capture.h"
#include "proxy_core/core/directories/directories.h"
#include "runtime/error_text.h"

using namespace proxy_core;
using Op = std::function<SingboxService::Result(FFISingboxService&)>;

namespace {

struct Operation {
  // The engine function whose answer the fake is told to give.
  const char* entry;
  // Builds the operation without running it, so a test can look at the call log in between.
  Op make;
  const char* call;  // what the engine sees
};

// start and restart are listed once for each value of their flag, which the engine sees as 1 for
// true and 0 for false.
std::vector<Operation> operations() {
  return {
      {"parse", [](FFISingboxService& s) { return s.validateConfigByPath("/p/final.json", "/p/temp.json", false); },
       "parse(/p/final.json,/p/temp.json,0)"},
      {"start", [](FFISingboxService& s) { return s.start("/p/a.json", true); }, "start(/p/a.json,1)"},
      {"start", [](FFISingboxService& s) { return s.start("/p/a.json", false); }, "start(/p/a.json,0)"},
      {"restart", [](FFISingboxService& s) { return s.restart("/p/b.json", true); }, "restart(/p/b.json,1)"},
      {"restart", [](FFISingboxService& s) { return s.restart("/p/b.json", false); }, "restart(/p/b.json,0)"},
      {"stop", [](FFISingboxService& s) { return s.stop(); }, "stop()"},
      {"urlTest", [](FFISingboxService& s) { return s.urlTest("select"); }, "urlTest(select)"},
  };
}

}  // namespace

TEST_F(FakeEngineTest, EmptyTextIsSuccessAnyOtherTextExactlyTheFailure) {
  for (const auto& op : operations()) {
    SCOPED_TRACE(op.call);
    // Clears the log and the failure text set in the previous round, which would otherwise carry
    // over to an entry that is listed twice, such as start.
    fake_reset();
    fake_set_result(op.entry, "");
    const auto deferred = op.make(*service);
    EXPECT_EQ(fake_call_count(), 0u) << "creating the operation must not call the engine";
    EXPECT_TRUE(run(deferred).has_value());
    EXPECT_EQ(calls(), QStringList{op.call});

    // The leading blanks and the final newline show that the text is not trimmed, and the
    // non-ASCII letters that it is decoded as UTF-8.
    fake_set_result(op.entry, "  failed: 端口被占用\n");
    const auto failed = run(op.make(*service));
    ASSERT_FALSE(failed.has_value());
    EXPECT_EQ(failed.error(), QStringLiteral("  failed: 端口被占用\n"));
  }
}

TEST_F(FakeEngineTest, SetupHandsOverPostingAndTheStatusPort) {
  // The record's field order is not the engine's: base, working, temporary.
  const Directories dirs{.baseDir = "/base", .tempDir = "/tmp/t", .workingDir = "/work"};
  ASSERT_TRUE(run(service->setup(dirs, true)).has_value());
  // The port is not known beforehand, so it is read from the fake and spliced into the expected
  // call.
  const long long port = fake_status_port();
  EXPECT_EQ(calls(), (QStringList{"setupOnce()", QStringLiteral("setup(/base,/work,/tmp/t,%1,0)").arg(port)}));

  std::vector<SingboxStatus> seen;
  auto sub = service->statusStream().listen([&](const SingboxStatus& s) { seen.push_back(s); });
  ASSERT_EQ(fake_post_status(R"({"status":"Started"})"), 1);
  // Two values are due: the stopped status that a new listener is given at once, then Started.
  ASSERT_TRUE(testing_support::processUntil([&] { return seen.size() == 2; }));
  EXPECT_EQ(seen.back(), SingboxStatus::started());

  fake_set_result("setup", "bad directory");
  const auto failed = run(service->setup("/a", "/a", "/t", false));
  ASSERT_FALSE(failed.has_value());
  EXPECT_EQ(failed.error(), "bad directory");
}

TEST_F(FakeEngineTest, ChangeOptionsSendsTheCompactRecord) {
  SingboxConfigOption option;
  // Two fields are moved off their defaults, one of them nested, to show that the record passed in
  // is the one sent. The key is expected in the call, since toJsonText keeps the credentials that
  // format leaves out.
  option.mixedPort = 8080;
  option.warp.licenseKey = "key";
  ASSERT_TRUE(run(service->changeOptions(option)).has_value());
  EXPECT_EQ(calls(), QStringList{"changeConfigOptions(" + option.toJsonText() + ")"});
}

TEST_F(FakeEngineTest, StartAndRestartLogTheMemoryLimit) {
  LogCapture log;
  // The logged limit is the opposite of the flag: false is logged as a limit of true, and true as
  // false. Both lines are written when the operation is built, so they appear although nothing is
  // run and no engine call is made.
  const auto a = service->start("/c.json", false);
  const auto b = service->restart("/c.json", true);
  EXPECT_TRUE(log.contains("Debug [FFISingboxService] starting, memory limit: [true]"));
  EXPECT_TRUE(log.contains("Debug [FFISingboxService] restarting, memory limit: [false]"));
  EXPECT_EQ(fake_call_count(), 0u);
}

TEST_F(FakeEngineTest, BlockingCallsRunOffTheUiThread) {
  // The fake's value is compared with a hash of the thread id, so the test's own id is hashed
  // here. It is taken on the test thread, which stands for the UI thread.
  const auto ui = std::hash<std::thread::id>{}(std::this_thread::get_id());
  ASSERT_TRUE(run(service->setup("/b", "/b", "/t", false)).has_value());
  EXPECT_NE(fake_last_call_thread(), ui);
  ASSERT_TRUE(run(service->start("/c.json", false)).has_value());
  EXPECT_NE(fake_last_call_thread(), ui);
}

TEST_F(FakeEngineTest, InitOnceAndSetupOnlyAfterInit) {
  // The fixture has already called init, so this is the second call and must throw. The fresh
  // service below has had none.
  EXPECT_THROW(testing_support::await(service->init()), rt::Error);
  FFISingboxService fresh;
  EXPECT_THROW(fresh.setup("/b", "/b", "/t", false), rt::Error);
  EXPECT_THROW(fresh.statusStream(), rt::Error);
}

TEST_F(FakeEngineTest, StatusStreamReplaysAndSurvivesMalformedMessages) {
  ASSERT_TRUE(run(service->setup("/b", "/b", "/t", false)).has_value());
  std::vector<QString> seen;
  auto sub =
      service->statusStream().listen([&](const SingboxStatus& s) { seen.push_back(s.toString()); },
                                     [&](std::exception_ptr e) { seen.push_back("error: " + rt::describeError(e)); });
  // Checked without pumping the loop: the current status is delivered inside listen itself.
  ASSERT_EQ(seen, std::vector<QString>{"SingboxStatus.stopped(alert: null, message: null)"});

  // Each message yields one entry, good or bad, so four messages and the initial status make five.
  // The second is no JSON at all, while the third is valid JSON with an unknown status; they fail
  // at different steps and give different texts.
  for (const char* msg : {R"({"status":"Starting"})", "not json", R"({"status":"Running"})",
                          R"({"status":"Stopped","alert":"StartService","message":"bind: address in use"})"})
    ASSERT_EQ(fake_post_status(msg), 1);
  ASSERT_TRUE(testing_support::processUntil([&] { return seen.size() == 5; }));
  EXPECT_EQ(seen[1], "SingboxStatus.starting()");
  EXPECT_TRUE(seen[2].startsWith("error: ")) << seen[2].toStdString();
  EXPECT_TRUE(seen[3].startsWith("error: unexpected status [")) << seen[3].toStdString();
  EXPECT_EQ(seen[4], "SingboxStatus.stopped(alert: SingboxAlert.startService, message: bind: address in use)");

  // A late listener starts from the latest status.
  std::optional<SingboxStatus> late;
  auto lateSub = service->statusStream().listen([&](const SingboxStatus& s) { late = s; });
  // Again nothing is pumped. The value replayed is the latest status, with its alert and message.
  EXPECT_EQ(late, SingboxStatus::stopped(SingboxAlert::startService, QStringLiteral("bind: address in use")));
}

TEST_F(FakeEngineTest, ReportsBeforeTheFirstListenerAreNotLost) {
  ASSERT_TRUE(run(service->setup("/b", "/b", "/t", false)).has_value());
  ASSERT_EQ(fake_post_status(R"({"status":"Starting"})"), 1);
  ASSERT_EQ(fake_post_status(R"({"status":"Started"})"), 1);
  // Draining brings both reports into the service while nobody listens. It keeps just the latest
  // one, so the listener below gets Started, and neither Starting nor the initial stopped status.
  testing_support::drainEvents();
  std::vector<SingboxStatus> seen;
  auto sub = service->statusStream().listen([&](const SingboxStatus& s) { seen.push_back(s); });
  EXPECT_EQ(seen, std::vector{SingboxStatus::started()});
  ASSERT_EQ(fake_post_status(R"({"status":"Stopping"})"), 1);
  ASSERT_TRUE(testing_support::processUntil([&] { return seen.size() == 2; }));
  EXPECT_EQ(seen.back(), SingboxStatus::stopping());
}

TEST_F(FakeEngineTest, ScriptedEngineReportsReachListenersInOrder) {
  // The two messages are scripted for the same entry and posted in this order when start is
  // called, so setup does not set them off.
  fake_post_on_call("start", FAKE_STATUS_PORT, R"({"status":"Starting"})");
  fake_post_on_call("start", FAKE_STATUS_PORT, R"({"status":"Started"})");
  std::vector<SingboxStatus> seen;
  // Listening before setup is allowed, and gives the stopped status first; with the two scripted
  // reports that makes three.
  auto sub = service->statusStream().listen([&](const SingboxStatus& s) { seen.push_back(s); });
  ASSERT_TRUE(run(service->setup("/b", "/b", "/t", false)).has_value());
  ASSERT_TRUE(run(service->start("/c.json", false)).has_value());
  ASSERT_TRUE(testing_support::processUntil([&] { return seen.size() == 3; }));
  EXPECT_EQ(seen, (std::vector{SingboxStatus::stopped(), SingboxStatus::starting(), SingboxStatus::started()}));
}
