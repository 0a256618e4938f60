/*
 * Covers the plan and payment channel lists from server data to the choice shown on the page. The
 * first tests decode single objects and whole lists; the next ones call the pure functions that
 * pick the effective plan and channel from a tap and a list that may still be loading. The last
 * ones run the providers against a fixture server, where the event loop has to turn until the
 * answer arrives. A wrong member inside a plan is an error, while list data of the wrong shape
 * just gives an empty list.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <functional>

#include "app/features/subscription/providers/pay_channels_provider.h"
#include "app/features/subscription/providers/vip_types_provider.h"
#include "runtime/error_text.h"
#include "runtime/provider/provider_container.h"
#include "support/app_api_fixture.h"

using app::PayChannel;
using app::PayChannelType;
using app::VipType;
using nlohmann::json;
using testing_support::FixtureReply;

namespace {

// Runs the event loop for up to five seconds of real time. The condition is tested before the
// time, so one that already holds returns at once.
bool waitFor(const std::function<bool()>& done) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > 5000) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

// Holds just the members a plan cannot do without; plan(3, 100) is named P3 and has the price
// 1.00.
json plan(std::int64_t id, std::int64_t group) {
  return {{"id", id}, {"name", "P" + std::to_string(id)}, {"price", "1.00"}, {"group_id", group}};
}

// Keeps the given order, which the choice tests depend on.
QList<VipType> plans(std::initializer_list<std::pair<std::int64_t, std::int64_t>> idsAndGroups) {
  QList<VipType> out;
  for (const auto& [id, group] : idsAndGroups) out.push_back(VipType::fromJson(plan(id, group)));
  return out;
}

// Returns the error text, or an empty text when decoding succeeds. An empty text contains no
// member name, so a missing error fails the caller's check as well.
QString failureOf(const json& object) {
  try {
    VipType::fromJson(object);
  } catch (...) {
    return rt::describeError(std::current_exception());
  }
  return {};
}

}  // namespace

TEST(VipTypeTest, ReadsEveryMemberAndWritesTheSameKeys) {
  const json in{{"id", 4},
                {"name", "SVIP 月卡"},
                {"desc", nullptr},
                {"price", "39.90"},
                {"break_price", "59.00"},
                {"off_price", "20.00"},
                {"avg_price", "1.33"},
                {"group_id", 200.0}};
  // The group comes in as the floating-point number 200.0 and is kept as the integer 200, as the
  // printed form shows.
  const auto p = VipType::fromJson(in);
  EXPECT_EQ(p.group(), app::VipGroup::svip);
  EXPECT_EQ(p.toString(), QStringLiteral("VipType(id: 4, name: SVIP 月卡, description: null, price: 39.90, breakPrice: "
                                         "59.00, offPrice: 20.00, avgPrice: 1.33, groupId: 200)"));
  json expected = in;
  expected["group_id"] = 200;
  // The null description is written back as null, so its key is not left out.
  EXPECT_EQ(p.toJson(), expected);
  EXPECT_EQ(VipType::fromJson(p.toJson()), p);
  EXPECT_EQ(qHash(VipType::fromJson(p.toJson())), qHash(p));
}

// The description is optional, yet a number in it is still an error. The id 1e30 has the right
// kind but does not fit a 64-bit integer.
TEST(VipTypeTest, AWrongTypeIsAnErrorThatNamesTheMember) {
  struct Case {
    const char* name;
    json object;
    const char* member;
  } cases[] = {
      {"id as text", {{"id", "4"}, {"name", "A"}, {"price", "1"}, {"group_id", 100}}, "\"id\""},
      {"missing name", {{"id", 4}, {"price", "1"}, {"group_id", 100}}, "\"name\""},
      {"price as number", {{"id", 4}, {"name", "A"}, {"price", 1.5}, {"group_id", 100}}, "\"price\""},
      {"group as bool", {{"id", 4}, {"name", "A"}, {"price", "1"}, {"group_id", true}}, "\"group_id\""},
      {"desc as number", {{"id", 4}, {"name", "A"}, {"price", "1"}, {"group_id", 100}, {"desc", 3}}, "\"desc\""},
      {"id too large", {{"id", 1e30}, {"name", "A"}, {"price", "1"}, {"group_id", 100}}, "\"id\""},
  };
  // The quotes belong to the search: "id" with both quotes is not found inside "group_id", so an
  // error about the wrong member cannot pass.
  for (const auto& c : cases) EXPECT_TRUE(failureOf(c.object).contains(QLatin1String(c.member))) << c.name;
}

// The fraction is dropped before the comparison, so 100.9 becomes 100 and counts as vip, while 101
// matches neither group.
TEST(VipTypeTest, GroupIsExactlyOneHundredOrTwoHundred) {
  for (const auto& [groupId, group] : std::vector<std::pair<double, app::VipGroup>>{{100, app::VipGroup::vip},
                                                                                    {100.9, app::VipGroup::vip},
                                                                                    {200, app::VipGroup::svip},
                                                                                    {101, app::VipGroup::unknown},
                                                                                    {0, app::VipGroup::unknown},
                                                                                    {300, app::VipGroup::unknown}})
    EXPECT_EQ(VipType::fromJson({{"id", 1}, {"name", "A"}, {"price", "1"}, {"group_id", groupId}}).group(), group)
        << groupId;
  EXPECT_EQ(app::toString(app::VipGroup::svip), QStringLiteral("VipGroup.svip"));
}

TEST(VipTypeTest, OneWrongPlanFailsTheWholeList) {
  // The first plan is valid and the second has a text as its id. The call must throw and not
  // return the one good plan.
  const json data = json::array({plan(1, 100), {{"id", "2"}, {"name", "B"}, {"price", "1"}, {"group_id", 100}}});
  EXPECT_THROW(app::VipTypes::plansFromData(data), rt::Error);
}

// The type comes from pay_type, or from type when pay_type is absent or null, and letter case does
// not matter. Without a key of its own, a channel takes the type text, so AliPay gives the key
// alipay. Numbers are turned into text here, unlike in a plan: type 3 gives the key "3" and name 7
// the name "7".
TEST(PayChannelTest, FallsBackFromPayTypeToTypeAndFromKeyToTheType) {
  struct Case {
    const char* name;
    json object;
    PayChannelType type;
    const char* channelName;
    const char* key;
  } cases[] = {
      {"pay_type wins over type",
       {{"name", "支付宝"}, {"pay_type", "AliPay"}, {"type", "wechat"}},
       PayChannelType::alipay,
       "支付宝",
       "alipay"},
      {"type with its own key", {{"type", "WECHAT"}, {"key", "wx_native"}}, PayChannelType::wechat, "", "wx_native"},
      {"null pay_type falls to type",
       {{"pay_type", nullptr}, {"type", "wechat"}},
       PayChannelType::wechat,
       "",
       "wechat"},
      {"only a name", {{"name", "银行卡"}}, PayChannelType::unknown, "银行卡", ""},
      {"a number as type", {{"type", 3}, {"name", 7}}, PayChannelType::unknown, "7", "3"},
  };
  for (const auto& c : cases) {
    const auto ch = PayChannel::fromJson(c.object);
    EXPECT_EQ(ch.type, c.type) << c.name;
    EXPECT_EQ(ch.name, QString::fromUtf8(c.channelName)) << c.name;
    EXPECT_EQ(ch.key, QString::fromUtf8(c.key)) << c.name;
  }
  EXPECT_EQ(app::toString(PayChannelType::alipay), QStringLiteral("PayChannelType.alipay"));
}

TEST(PlanListDataTest, AListOrTheJsonTextOfOneAndOnlyItsObjects) {
  // This is the text of a list. Wrapping it with json(one) makes a JSON string holding that text,
  // not a parsed array.
  const std::string one = json::array({plan(3, 100)}).dump();
  struct Case {
    const char* name;
    // An empty optional stands for an answer without data.
    std::optional<json> data;
    qsizetype count;
  } cases[] = {
      {"list", json::array({plan(3, 100), plan(4, 200)}), 2},
      {"JSON text of a list", json(one), 1},
      {"text of an empty object", json("{}"), 0},
      {"empty text", json(""), 0},
      {"text that is no JSON", json("[{"), 0},
      {"number", json(5), 0},
      {"object", plan(3, 100), 0},
      {"no data", std::nullopt, 0},
      {"number, text and one plan", json::array({1, "x", plan(3, 100)}), 1},
  };
  // Both decoders must treat the same shapes alike. The plan objects also serve as channels, since
  // a channel needs no type. Entries that are not objects are skipped, so the list of a number, a
  // text and one plan counts 1.
  for (const auto& c : cases) {
    EXPECT_EQ(app::VipTypes::plansFromData(c.data).size(), c.count) << c.name;
    EXPECT_EQ(app::payChannelsFromData(c.data).size(), c.count) << c.name;
  }
}

// Group 100 is preferred over position: with plans 7 (group 200), 3 and 4 (both group 100), the
// answer is 3. Without a plan of group 100, the first in the list wins, so 7 is chosen over 9.
TEST(EffectiveChoiceTest, PlanIsTheTapOrTheFirstVipOrTheFirstPlan) {
  using Plans = rt::AsyncValue<QList<VipType>>;
  struct Case {
    const char* name;
    std::optional<std::int64_t> tapped;
    Plans list;
    std::optional<std::int64_t> effective;
  } cases[] = {
      {"first VIP plan", std::nullopt, Plans::data(plans({{7, 200}, {3, 100}, {4, 100}})), 3},
      {"no VIP plan: the first plan", std::nullopt, Plans::data(plans({{7, 200}, {9, 300}})), 7},
      {"empty list", std::nullopt, Plans::data({}), std::nullopt},
      {"loading", std::nullopt, Plans::loading(), std::nullopt},
      {"failed", std::nullopt, Plans::error(std::make_exception_ptr(rt::Error("x"))), std::nullopt},
      {"a tap not in the list stays", 9, Plans::data(plans({{3, 100}})), 9},
  };
  // A tap is returned without looking it up, so 9 stays although the list holds only plan 3. A
  // list that is loading, failed or empty gives no choice.
  for (const auto& c : cases) EXPECT_EQ(app::effectivePlanId(c.tapped, c.list), c.effective) << c.name;
}

// Channels have no preferred type; the first one in the list is the default.
TEST(EffectiveChoiceTest, ChannelIsTheTapOrTheFirstChannel) {
  using Channels = rt::AsyncValue<QList<PayChannel>>;
  const QList<PayChannel> two{PayChannel::fromJson({{"key", "wechat"}}), PayChannel::fromJson({{"key", "alipay"}})};
  struct Case {
    const char* name;
    // An empty text is treated like no tap, so it cannot end up as the chosen channel.
    std::optional<QString> tapped;
    Channels list;
    std::optional<QString> effective;
  } cases[] = {
      {"first channel", std::nullopt, Channels::data(two), QStringLiteral("wechat")},
      {"an empty tap counts as none", QString(), Channels::data(two), QStringLiteral("wechat")},
      {"tap", QStringLiteral("alipay"), Channels::data(two), QStringLiteral("alipay")},
      {"empty list", std::nullopt, Channels::data({}), std::nullopt},
      {"loading", std::nullopt, Channels::loading(), std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(app::effectiveChannelKey(c.tapped, c.list), c.effective) << c.name;
}

class PlanProvidersTest : public testing_support::AppApiFixture {};

TEST_F(PlanProvidersTest, AServerFailureWithoutMessageUsesTheListsOwnText) {
  // The HTTP status is 200 and the failure stands in the body's code, so the providers have to
  // judge the body. The empty msg makes each list fall back to its own text.
  server.setReply(FixtureReply::json(200, R"({"code":500,"msg":"","data":null})"));
  rt::ProviderContainer c;
  // The holds keep both providers in use while the event loop waits for their answers.
  auto hold = c.hold(app::vipTypesProvider);
  auto channels = c.hold(app::payChannelsProvider);
  ASSERT_TRUE(
      waitFor([&] { return c.read(app::vipTypesProvider).hasError() && c.read(app::payChannelsProvider).hasError(); }));
  EXPECT_EQ(c.read(app::vipTypesProvider).errorText(), QStringLiteral("获取套餐失败"));
  EXPECT_EQ(c.read(app::payChannelsProvider).errorText(), QStringLiteral("获取支付渠道失败"));
  // The choice depends on the plan list, so a failed list must leave it empty and not pass the
  // error on.
  EXPECT_EQ(c.read(app::selectedVipPlanIdProvider), std::nullopt);
}

TEST_F(PlanProvidersTest, EffectivePlanFollowsTheLoadedListAndTheTap) {
  // The answer is set before the provider is held, so the first request already finds it.
  answerData(json::array({plan(7, 200), plan(3, 100)}).dump());
  rt::ProviderContainer c;
  auto hold = c.hold(app::selectedVipPlanIdProvider);
  // The choice has no value while the list is loading, so its first value marks the arrival of the
  // data.
  ASSERT_TRUE(waitFor([&] { return c.read(app::selectedVipPlanIdProvider).has_value(); }));
  EXPECT_EQ(c.read(app::selectedVipPlanIdProvider), 3);
  c.notifier(app::vipPlanSelectionProvider)->select(7);
  // Read without running the event loop, so the tap must take effect at once. Plan 7 replaces the
  // default 3.
  EXPECT_EQ(c.read(app::selectedVipPlanIdProvider), 7);
  // The test holds just the derived choice, so this request shows that the choice itself caused
  // the list to load.
  EXPECT_EQ(server.requests().first().path, QStringLiteral("/api/vip_types"));
}
