/*
 * Runs ProxyRepositoryImpl against the fake engine and checks how engine data and engine errors
 * come out on the other side. Group messages and stream errors travel through the subscription
 * into the fixture's list, and they are checked right after being added, with no event loop in
 * between. Delay tests take the other path, as deferred actions that are awaited for a success or
 * a failure value.
 */
#include <gtest/gtest.h>

#include "fake_groups_service.h"
#include "proxy_core/features/proxy/data/proxy_repository_impl.h"
#include "support/event_loop.h"
#include "support/log_capture.h"

using namespace proxy_core;
using testing_support::FakeGroupsService;

namespace {

using Item = SingboxOutboundGroupItem;

// Groups select (selected proxy-1; members auto, proxy-0, proxy-1) and auto
// (selected proxy-0).
SingboxService::Groups selectAndAuto() {
  // The name auto appears twice, as an item of select and as a group of its own. Engine items are
  // built without a selected tag, so the nested group's tag has to be looked up in the second
  // entry.
  return {
      {"select",
       ProxyType::selector,
       "proxy-1",
       {Item{"auto", ProxyType::urltest, 120}, Item{"proxy-0", ProxyType::shadowsocks, 80},
        Item{"proxy-1", ProxyType::vmess, 0}}},
      {"auto",
       ProxyType::urltest,
       "proxy-0",
       {Item{"proxy-0", ProxyType::shadowsocks, 80}, Item{"proxy-1", ProxyType::vmess, 0}}},
  };
}

// The service is declared before the repository because the repository's initializer uses it.
struct Fixture {
  std::shared_ptr<FakeGroupsService> service = std::make_shared<FakeGroupsService>();
  std::shared_ptr<ProxyRepositoryImpl> repository = std::make_shared<ProxyRepositoryImpl>(service);
  std::vector<ProxyRepository::GroupsOrFailure> seen;
  // The callback writes into this fixture, so the fixture must outlive the subscription. Tests
  // declare the fixture first, and locals are destroyed in reverse order.
  rt::Subscription listen() {
    return repository->watchActiveProxies().listen(
        [this](const ProxyRepository::GroupsOrFailure& e) { seen.push_back(e); });
  }
  std::expected<void, ProxyFailure> urlTest(const QString& tag) {
    // The repository hands back a deferred action; the second pair of parentheses starts it.
    return testing_support::await(repository->urlTest(tag)());
  }
};

}  // namespace

TEST(ProxyRepository, GroupMessageBecomesEntitiesWithSelectedTagsOfNestedGroups) {
  Fixture f;
  auto sub = f.listen();
  f.service->groups.add(selectAndAuto());
  ASSERT_EQ(f.seen.size(), 1u);
  ASSERT_TRUE(f.seen[0].has_value());
  // Item auto gets proxy-0 from the group of that name in the same message. The two nodes name no
  // group and keep an absent tag.
  const ProxyRepository::Groups expected{
      {"select",
       ProxyType::selector,
       "proxy-1",
       {{"auto", ProxyType::urltest, 120, QStringLiteral("proxy-0")},
        {"proxy-0", ProxyType::shadowsocks, 80, std::nullopt},
        {"proxy-1", ProxyType::vmess, 0, std::nullopt}}},
      {"auto",
       ProxyType::urltest,
       "proxy-0",
       {{"proxy-0", ProxyType::shadowsocks, 80, std::nullopt}, {"proxy-1", ProxyType::vmess, 0, std::nullopt}}},
  };
  EXPECT_EQ(*f.seen[0], expected);

  // The selected tag x matches no item, and there are no items at all; the group still comes
  // through unchanged.
  f.service->groups.add({{"select", ProxyType::selector, "x", {}}});
  ASSERT_EQ(f.seen.size(), 2u);
  EXPECT_EQ(*f.seen[1], (ProxyRepository::Groups{{"select", ProxyType::selector, "x", {}}}));
}

TEST(ProxyRepository, StreamErrorsAreLoggedFailureValuesAndTheStreamGoesOn) {
  testing_support::LogCapture logs;
  Fixture f;
  auto sub = f.listen();
  // The leading space shows that the error text is passed on untrimmed.
  f.service->groups.addError(std::make_exception_ptr(rt::Error(" command server gone")));
  f.service->groups.add(selectAndAuto());
  ASSERT_EQ(f.seen.size(), 2u);
  ASSERT_FALSE(f.seen[0].has_value());
  EXPECT_EQ(f.seen[0].error(), ProxyFailure::unexpected(QStringLiteral(" command server gone")));
  EXPECT_TRUE(f.seen[1].has_value());
  EXPECT_TRUE(logs.contains("error watching active proxies"));
}

TEST(ProxyRepository, EngineRefusingTheWatchRaisesItsText) {
  Fixture f;
  f.service->refuseWatch = QStringLiteral("command client busy");
  // The refusal comes out of the call itself, before any subscription, and stays an rt::Error
  // instead of turning into a failure value in the stream.
  try {
    (void)f.repository->watchActiveProxies();
    FAIL() << "expected the engine's refusal";
  } catch (const rt::Error& e) {
    EXPECT_EQ(e.message(), "command client busy");
  }
}

TEST(ProxyRepository, UrlTestTestsOnlyGroupsAndMapsFailures) {
  // The tested member is the tag the engine must receive, which can differ from the requested one.
  // An absent failure means success.
  struct Case {
    const char* tag;
    const char* engineResult;
    bool engineThrows;
    const char* tested;
    std::optional<ProxyFailure> failure;
    bool warns;
  };
  // A tag that is no group, the empty one included, falls back to select and logs the warning. No
  // group message is sent in this test, so auto is accepted as a group without one. An error
  // answer and a thrown exception both end as an unexpected failure carrying their text.
  const Case cases[] = {
      {"select", "", false, "select", std::nullopt, false},
      {"auto", "", false, "auto", std::nullopt, false},
      {"proxy-0", "", false, "select", std::nullopt, true},
      {"", "", false, "select", std::nullopt, true},
      {"auto", "no such group", false, "auto", ProxyFailure::unexpected(QStringLiteral("no such group")), false},
      {"auto", "", true, "auto", ProxyFailure::unexpected(QStringLiteral("library is gone")), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + " / " + c.engineResult + (c.engineThrows ? " / throws" : ""));
    testing_support::LogCapture logs;
    // A new fixture for each case keeps the tag list at one entry, so the comparison below also
    // proves that the engine was asked exactly once.
    Fixture f;
    f.service->urlTestResult = QString::fromUtf8(c.engineResult);
    f.service->urlTestThrows = c.engineThrows;
    const auto result = f.urlTest(QString::fromUtf8(c.tag));
    EXPECT_EQ(f.service->urlTests, QStringList{QString::fromUtf8(c.tested)});
    if (c.failure) {
      ASSERT_FALSE(result.has_value());
      EXPECT_EQ(result.error(), *c.failure);
    } else {
      EXPECT_TRUE(result.has_value());
    }
    EXPECT_EQ(logs.contains("only proxy group can do url test"), c.warns);
  }
}

TEST(ProxyRepository, UrlTestCallsNothingUntilRun) {
  Fixture f;
  auto deferred = f.repository->urlTest(QStringLiteral("auto"));
  // Creating the action must not reach the engine; only running it does.
  EXPECT_TRUE(f.service->urlTests.isEmpty());
  EXPECT_TRUE(testing_support::await(deferred()).has_value());
  EXPECT_EQ(f.service->urlTests, QStringList{"auto"});
}
