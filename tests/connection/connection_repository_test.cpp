/*
 * Runs ConnectionRepositoryImpl against a recording fake service and checks the order of service
 * calls, the typed failure of each step that can break, and the mapping from service status to
 * ConnectionStatus. A Fixture joins the repository to the fake, a fixed privilege answer and a
 * fixed option set, so a case starts from a repository that has not been set up. connect,
 * reconnect and disconnect return a callable that yields the task, hence the second pair of
 * parentheses inside await. The fake logs calls as text, with the config path and a 0 or 1 for the
 * flag, and its result strings choose the step that fails.
 */
#include <gtest/gtest.h>

#include "proxy_core/features/connection/data/connection_repository_impl.h"
#include "runtime/error_text.h"
#include "support/connection/fake_singbox_service.h"
#include "support/event_loop.h"

using namespace proxy_core;
using testing_support::await;
using testing_support::FakeSingboxService;

namespace {

// Answers the privilege check with the value given at construction, so the outcome does not depend
// on the account that runs the tests.
class FixedPrivilege : public ConnectionPlatformSource {
 public:
  explicit FixedPrivilege(bool root) : root_(root) {}
  rt::Task<bool> checkPrivilege() override { co_return root_; }

 private:
  bool root_;
};

struct Fixture {
  explicit Fixture(bool enableTun = false, bool root = false) {
    options.enableTun = enableTun;
    // The option source captures a copy instead of the fixture. The member `options` stays behind
    // as the expected value for lastAppliedOption().
    auto current = options;
    // The last argument turns an id into a path: "p1" becomes "/base/configs/p1.json", which is
    // the text the start and restart calls show.
    repo = std::make_shared<ConnectionRepositoryImpl>(
        Directories{"/base", "/tmp", "/base"}, service, std::make_shared<FixedPrivilege>(root),
        std::make_shared<ConfigOptionRepository>([current]() -> rt::Task<SingboxConfigOption> { co_return current; }),
        [](const QString& id) { return "/base/configs/" + id + ".json"; });
  }
  SingboxConfigOption options;
  std::shared_ptr<FakeSingboxService> service = std::make_shared<FakeSingboxService>();
  std::shared_ptr<ConnectionRepositoryImpl> repo;
};

}  // namespace

TEST(ConnectionRepositoryTest, ConnectSetsUpOnceThenAppliesAndStarts) {
  struct Case {
    bool tun;
    bool root;
    QStringList firstCalls;
    // nullopt marks a case whose connect must succeed.
    std::optional<ConnectionFailure> failure;
  };
  // Of the four combinations only tun without root fails, and it fails before the service is
  // touched, so its call list is empty.
  const std::vector<Case> cases = {
      {false, false, {"setup", "changeConfigOptions", "start /base/configs/p1.json 1"}, std::nullopt},
      {false, true, {"setup", "changeConfigOptions", "start /base/configs/p1.json 1"}, std::nullopt},
      {true, true, {"setup", "changeConfigOptions", "start /base/configs/p1.json 1"}, std::nullopt},
      {true, false, {}, ConnectionFailure(MissingPrivilege{})},
  };
  for (const auto& c : cases) {
    Fixture f(c.tun, c.root);
    const auto first = await(f.repo->connect("p1", true)());
    EXPECT_EQ(f.service->calls, c.firstCalls) << c.tun << c.root;
    if (c.failure) {
      ASSERT_FALSE(first.has_value());
      EXPECT_EQ(first.error(), *c.failure);
      // After the refused connect a disconnect fails as well, and it too leaves the call log
      // empty.
      EXPECT_FALSE(await(f.repo->disconnect()()).has_value());
      EXPECT_TRUE(f.service->calls.isEmpty());
      continue;
    }
    ASSERT_TRUE(first.has_value());
    // Emptying the log leaves only the calls of the second connect. "setup" is then absent because
    // the first connect already did it, and the false flag shows as 0.
    f.service->calls.clear();
    ASSERT_TRUE(await(f.repo->connect("p2", false)()).has_value());
    EXPECT_EQ(f.service->calls, (QStringList{"changeConfigOptions", "start /base/configs/p2.json 0"}));
  }
}

TEST(ConnectionRepositoryTest, FailuresOfEachStepAreTyped) {
  {
    Fixture f;
    f.service->setupResult = "no dirs";
    const auto r = await(f.repo->connect("p", false)());
    EXPECT_EQ(r.error(), ConnectionFailure::unexpected(QString("no dirs")));
    // A failed set-up is not recorded as done, which is what lets the next connect try it again.
    EXPECT_FALSE(f.repo->setupDone());
    f.service->setupResult.clear();
    EXPECT_TRUE(await(f.repo->connect("p", false)()).has_value());  // set-up tried again
    // The log was not cleared between the attempts, so it counts the failed set-up and the
    // successful one.
    EXPECT_EQ(f.service->calls.count("setup"), 2);
  }
  {
    Fixture f;
    f.service->changeOptionsResult = "bad option";
    const auto r = await(f.repo->connect("p", false)());
    EXPECT_EQ(r.error(), ConnectionFailure(InvalidConfigOption{QString("bad option")}));
    // The option is remembered although the service refused it, so lastAppliedOption() does not
    // prove that the service accepted the value.
    EXPECT_EQ(f.repo->lastAppliedOption(), f.options);
    EXPECT_FALSE(f.service->calls.contains("start /base/configs/p.json 0"));
  }
  {
    Fixture f;
    f.service->startResult = "port in use";
    EXPECT_EQ(await(f.repo->connect("p", false)()).error(), ConnectionFailure::unexpected(QString("port in use")));
  }
  {
    Fixture f;
    // The fixture's option source cannot fail, so this case builds its own repository around one
    // that throws.
    auto broken = std::make_shared<ConnectionRepositoryImpl>(
        Directories{}, f.service, std::make_shared<FixedPrivilege>(true),
        std::make_shared<ConfigOptionRepository>([]() -> rt::Task<SingboxConfigOption> {
          // The co_return below is not reached, but it makes the lambda a coroutine, so the throw
          // happens inside the task and not in a plain call.
          throw rt::Error("store closed");
          co_return SingboxConfigOption{};
        }),
        [](const QString& id) { return id; });
    // The expected failure has no message: the text "store closed" is not passed on.
    EXPECT_EQ(await(broken->connect("p", false)()).error(), ConnectionFailure(InvalidConfigOption{}));
  }
}

TEST(ConnectionRepositoryTest, ReconnectNeverSetsUp) {
  Fixture f;
  // On a fresh repository reconnect goes straight to the options and a restart, and leaves the
  // set-up flag false.
  ASSERT_TRUE(await(f.repo->reconnect("p", false)()).has_value());
  EXPECT_EQ(f.service->calls, (QStringList{"changeConfigOptions", "restart /base/configs/p.json 0"}));
  EXPECT_FALSE(f.repo->setupDone());
}

TEST(ConnectionRepositoryTest, StatusMapping) {
  using S = SingboxStatus;
  // The alert picks the failure type and the message travels with it. Three different alerts,
  // startService, createService and startCommandServer, share the unexpected failure, and a stop
  // without an alert is a disconnect without a failure.
  const std::vector<std::pair<S, ConnectionStatus>> table = {
      {S::stopped(SingboxAlert::emptyConfiguration, QString("m")),
       ConnectionStatus::disconnected(InvalidConfig{QString("m")})},
      {S::stopped(SingboxAlert::requestNotificationPermission, QString("m")),
       ConnectionStatus::disconnected(MissingNotificationPermission{QString("m")})},
      {S::stopped(SingboxAlert::requestVPNPermission, std::nullopt),
       ConnectionStatus::disconnected(MissingVpnPermission{})},
      {S::stopped(SingboxAlert::startService, QString("m")),
       ConnectionStatus::disconnected(ConnectionFailure::unexpected(QString("m")))},
      {S::stopped(SingboxAlert::createService, QString("m")),
       ConnectionStatus::disconnected(ConnectionFailure::unexpected(QString("m")))},
      {S::stopped(SingboxAlert::startCommandServer, QString("m")),
       ConnectionStatus::disconnected(ConnectionFailure::unexpected(QString("m")))},
      {S::stopped(), ConnectionStatus::disconnected()},
      {S::starting(), ConnectionStatus::connecting()},
      {S::started(), ConnectionStatus::connected()},
      {S::stopping(), ConnectionStatus::disconnecting()},
  };
  for (const auto& [in, out] : table)
    EXPECT_EQ(ConnectionRepositoryImpl::mapStatus(in), out) << in.toString().toStdString();

  Fixture f;
  std::vector<ConnectionStatus> seen;
  auto sub = f.repo->watchConnectionStatus().listen([&](const ConnectionStatus& s) { seen.push_back(s); });
  // No event loop runs between add and the check, so the listener must be called directly. The
  // disconnected value in front was not added here; the stream supplies it by itself.
  f.service->status.add(S::started());
  EXPECT_EQ(seen, (std::vector<ConnectionStatus>{ConnectionStatus::disconnected(), ConnectionStatus::connected()}));
}

// format() puts a failure in place of the plain DISCONNECTED, while toString() spells out absent
// parts as null.
TEST(ConnectionStatusTest, TextForms) {
  EXPECT_EQ(ConnectionStatus::disconnected(MissingPrivilege{}).format(),
            "CONNECTION FAILURE: ConnectionFailure.missingPrivilege()");
  EXPECT_EQ(ConnectionStatus::disconnected().format(), "DISCONNECTED");
  EXPECT_EQ(ConnectionStatus::disconnected().toString(), "ConnectionStatus.disconnected(connectionFailure: null)");
  EXPECT_EQ(ConnectionStatus::connecting().format(), "CONNECTING");
  EXPECT_EQ(ConnectionFailure::unexpected(QString("m")).toString(),
            "ConnectionFailure.unexpected(error: m, stackTrace: null)");
  EXPECT_EQ(ConnectionFailure(InvalidConfigOption{}).toString(),
            "ConnectionFailure.invalidConfigOption(message: null)");
}
