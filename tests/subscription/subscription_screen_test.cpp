// The plans tab offscreen against a small fixture server: what the cards and
// the bar draw, the failures with their retry, and the choices reaching the bar.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QQuickItem>

#include "app/core/network/dio_client.h"
#include "app/core/view/dialog_host.h"
#include "app/core/view/snack_bar_host.h"
#include "app/core/view/view_scope.h"
#include "app/features/subscription/view/plan_texts.h"
#include "app/features/subscription/view/privilege_list_model.h"
#include "app/features/subscription/view/subscription_view_model.h"
#include "app/features/subscription/view/user_notice_view_model.h"
#include "app/features/update/url_launcher.h"
#include "proxy_core/core/preferences/shared_preferences.h"
#include "runtime/settings.h"
#include "support/api_fixture_server.h"
#include "support/qml/qml_screen_fixture.h"

using testing_support::FixtureReply;
using testing_support::FixtureRequest;

namespace {

// The four plans differ in what the cards depend on: group 100 is drawn as VIP, 200 as SVIP, and
// 300 belongs to neither column. Plan 6 has a null break_price and no off_price at all, so it
// covers the card without a former price or a saving.
const QByteArray kPlans = R"([
  {"id":1,"name":"VIP 月卡","price":"25.00","break_price":"39.00","off_price":"14.00","avg_price":"0.83","group_id":100},
  {"id":4,"name":"SVIP 月卡","desc":"全部线路","price":"39.90","break_price":"59.00","off_price":"20.00","avg_price":"1.33","group_id":200},
  {"id":6,"name":"SVIP 年卡","price":"368.00","break_price":null,"avg_price":"1.00","group_id":200},
  {"id":9,"name":"其他","price":"1.00","group_id":300}])";
// The channels name their payment type under different keys, "pay_type" and "type". The payment
// test picks the second one to show that "alipay" is found under the other key as well.
const QByteArray kChannels =
    R"([{"id":1,"name":"微信支付","pay_type":"wechat","key":"wechat"},{"id":2,"name":"支付宝","type":"alipay"}])";

// The argument is pasted into the envelope as it stands, so it must already be complete JSON text.
FixtureReply data(const QByteArray& json) {
  return FixtureReply::json(200, QByteArray(R"({"code":0,"msg":"","data":)") + json + "}");
}

class SubscriptionScreenTest : public testing_support::QmlScreenFixture {
 protected:
  void SetUp() override {
    rt::Settings::instance().setValues(
        {{QStringLiteral("api_base_url"), server.baseUrl()}, {QStringLiteral("api_secret"), "abcd1234efgh5678"}});
    auto& client = app::DioClient::instance();
    // The client is shared by the whole process, so each test gives it an in-memory store instead
    // of preferences kept on disk.
    client.setPreferences(proxy_core::SharedPreferences::inMemory());
    client.setup(app::CryptoUtil("abcd1234efgh5678", "abcd1234efgh5678"), {});
    // The handler reads the flags, `channels` and `orderReply` at each request, so a test may
    // change them after SetUp, even between a failed load and its retry.
    server.setHandler([this](const FixtureRequest& r) {
      // The failure travels as HTTP 200 with code 500 inside the envelope, so it is the API's own
      // error and not one of the transport. Its msg is empty, which leaves the wording to the app.
      if (r.path == "/api/vip_types")
        return failPlans ? FixtureReply::json(200, R"({"code":500,"msg":""})") : data(kPlans);
      if (r.path == "/api/pay_client") return orderReply;
      if (r.path == "/api/pay_channel_groups")
        return failChannels ? FixtureReply::json(200, R"({"code":500,"msg":""})") : data(channels);
      // Any other path the page asks for succeeds with an empty object.
      return data("{}");
    });
  }
  // The settings outlive the test, and without this they would still name the address of a server
  // that is gone.
  void TearDown() override { rt::Settings::instance().setValues({}); }

  // Counts since the last clearRequests. The recorded path is compared whole, so a request with a
  // query string would not match a bare path.
  int requestsTo(const QString& path) const {
    int n = 0;
    for (const auto& r : server.requests()) n += r.path == path;
    return n;
  }

  app::SubscriptionViewModel* vm() { return object<app::SubscriptionViewModel>("subscriptionViewModel"); }

  // Waits until these items are laid out, so that a click lands on them.
  bool laidOut(std::initializer_list<const char*> names) {
    const bool found = waitUntil([&] {
      // Every list of the page has its answer: none arrives after the test.
      auto* notice = object<app::UserNoticeViewModel>("userNoticeViewModel");
      if (!notice || notice->loading()) return false;
      for (const char* n : names) {
        auto* i = item(n);
        if (!i || !shown(i) || i->width() <= 0) return false;
      }
      return true;
    });
    // The predicate never holds, so this only lets events run for the whole time. Its result is
    // dropped, and `found` still tells whether the items appeared.
    waitUntil([] { return false; }, 100);  // the layouts' last polish
    return found;
  }

  testing_support::ApiFixtureServer server;
  bool failPlans = false;
  bool failChannels = false;
  QByteArray channels = kChannels;
  // By default the order succeeds without a pay_url, so a test that wants a page opened must set
  // its own answer.
  FixtureReply orderReply = data("{}");
};

// Keeps what the browser would have opened.
class RecordingLauncher : public app::UrlLauncher {
 public:
  // Reports success without opening anything, so the payment flow goes on as if the browser had
  // started.
  bool openExternal(const QUrl& url) override {
    opened.push_back(url);
    return true;
  }
  QList<QUrl> opened;
};

}  // namespace

// The two helpers differ in how much they cut. _stripFraction drops everything from the dot, so
// "39.90" gives "39" and ".5" gives nothing. _stripDot00 removes only a whole ".00", so "1.50" and
// "1.0" stay as they are. Spaces around the number go in both, and a missing price becomes an
// empty text.
TEST(PlanTextsTest, PricesAreCutAsTheCardShowsThem) {
  struct Case {
    std::optional<QString> in;
    const char* fraction;
    const char* dot00;
  } cases[] = {
      {QStringLiteral("39.90"), "39", "39.90"}, {QStringLiteral("128"), "128", "128"},
      {QStringLiteral(".5"), "", ".5"},         {QStringLiteral(" 1.00 "), "1", "1"},
      {QStringLiteral("0.66"), "0", "0.66"},    {QStringLiteral("1.50"), "1", "1.50"},
      {QStringLiteral("1.0"), "1", "1.0"},      {std::nullopt, "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(app::_stripFraction(c.in), QString::fromUtf8(c.fraction)) << c.in.value_or("null").toStdString();
    EXPECT_EQ(app::_stripDot00(c.in), QString::fromUtf8(c.dot00)) << c.in.value_or("null").toStdString();
  }
}

// Lines of spaces alone are dropped, but a kept line is not trimmed: " B" keeps its leading space.
// A notice with nothing but blank lines counts as no notice, just as a missing configuration does.
TEST(PlanTextsTest, NoticeKeepsNonBlankLinesAsTheyStandOrFallsBackToTheBuiltInFour) {
  app::AppConfigModel config;
  config.payNotice = QStringLiteral("\n  \nA\n B\n");
  EXPECT_EQ(app::UserNoticeViewModel::noticeLines(config), (QStringList{"A", " B"}));
  config.payNotice = QStringLiteral("  \n ");
  EXPECT_EQ(app::UserNoticeViewModel::noticeLines(config).size(), 4);
  EXPECT_TRUE(app::UserNoticeViewModel::noticeLines(std::nullopt).front().startsWith(QStringLiteral("1、尊敬的用户")));
}

// The SVIP list has three entries and yields two privileges, because the bare number 3 is skipped.
// Icon names are matched by exact case, so "Security" falls back to help_outline. The VIP entry is
// an object where a list is expected, and gives an empty result instead of an error.
TEST(PlanTextsTest, PrivilegesTakeKnownIconsOnlyAndOnlyFromAList) {
  const auto map = nlohmann::json::parse(R"({
    "SVIP":[{"icon":"security","title":"安全","description":"加密"},{"icon":"Security","title":"大写"},3],
    "VIP":{"icon":"public"}})");
  const auto svip = app::privilegesOf(map, true);
  ASSERT_EQ(svip.size(), 2);
  EXPECT_EQ(svip[0], (app::Privilege{"security", "安全", "加密"}));
  EXPECT_EQ(svip[1].icon, QStringLiteral("help_outline"));
  EXPECT_TRUE(app::privilegesOf(map, false).isEmpty());
}

TEST_F(SubscriptionScreenTest, CardsAndBarDrawThePricesOfThePlan) {
  load("SubscriptionScreen");
  ASSERT_TRUE(laidOut({"planCard1", "planCard4", "planCard6"}));
  auto* card = item("planCard4");
  // Every card uses the same object names for its parts, so the lookup starts at the card and not
  // at the page.
  auto find = [&](const char* name) { return card->findChild<QQuickItem*>(name); };
  EXPECT_EQ(text(find("planBreakPrice")), QStringLiteral("¥59"));
  EXPECT_TRUE(find("planBreakPrice")->property("font").value<QFont>().strikeOut());
  // The card cuts the fraction, so "39.90" reads ¥39 here, while the bar below shows the full
  // ¥39.90 that is paid.
  EXPECT_EQ(text(find("planPrice")), QStringLiteral("¥39"));
  // The average loses only a ".00": "1.33" stays whole, and plan 6's "1.00" becomes ¥1 further
  // down.
  EXPECT_EQ(text(find("planAverageText")), QStringLiteral("平均¥1.33元/天"));
  EXPECT_EQ(text(find("planSavingAmount")), QStringLiteral("¥20"));
  // Without a former price or a saving those parts are not drawn.
  auto* yearly = item("planCard6");
  EXPECT_FALSE(shown(yearly->findChild<QQuickItem*>("planBreakPrice")));
  EXPECT_FALSE(shown(yearly->findChild<QQuickItem*>("planSaving")));
  EXPECT_EQ(text(yearly->findChild<QQuickItem*>("planAverageText")), QStringLiteral("平均¥1元/天"));
  EXPECT_EQ(item("planCard9"), nullptr);  // a plan of no group is in neither column

  // No tap yet: the first VIP plan is chosen; then the SVIP card.
  EXPECT_EQ(text(item("barPrice")), QStringLiteral("¥25.00"));
  click(card);
  ASSERT_TRUE(waitUntil([&] { return text(item("barPrice")) == QStringLiteral("¥39.90"); }));
  EXPECT_EQ(text(item("barName")), QStringLiteral("SVIP 月卡"));
  EXPECT_TRUE(card->property("selected").toBool());
  // Plan 1 was chosen before the tap, so this shows that choosing one card releases the other,
  // across the two columns.
  EXPECT_FALSE(item("planCard1")->property("selected").toBool());
}

TEST_F(SubscriptionScreenTest, SvipPlanAndSecondChannelAreWhatThePaymentSends) {
  load("SubscriptionScreen");
  ASSERT_TRUE(laidOut({"planCard4", "channelTile1"}));
  EXPECT_EQ(text(item("channelName1")), QStringLiteral("支付宝"));
  click(item("planCard4"));
  click(item("channelTile1"));
  // The bar follows the choice, so the test waits for its price before it reads the rest of the
  // page.
  ASSERT_TRUE(waitUntil([&] { return text(item("barPrice")) == QStringLiteral("¥39.90"); }));
  EXPECT_EQ(text(item("barName")), QStringLiteral("SVIP 月卡"));
  EXPECT_EQ(text(item("payButtonText")), QStringLiteral("立即支付"));
  // The second tile is the marked one: its mark is filled.
  EXPECT_NE(item("channelMark1")->property("color"), item("channelMark0")->property("color"));
  // What a screen reader hears: the chosen card and tile are checked, and
  // the pay button tells the price it pays.
  auto accessible = [&](const char* name) { return QAccessible::queryAccessibleInterface(item(name)); };
  ASSERT_TRUE(accessible("planCard4") && accessible("channelTile1") && accessible("payButton"));
  EXPECT_TRUE(accessible("planCard4")->state().checked);
  EXPECT_FALSE(accessible("planCard1")->state().checked);
  EXPECT_TRUE(accessible("channelTile1")->state().checked);
  EXPECT_FALSE(accessible("channelTile0")->state().checked);
  EXPECT_EQ(accessible("payButton")->text(QAccessible::Name), QStringLiteral("立即支付"));
  EXPECT_EQ(accessible("payButton")->text(QAccessible::Description), QStringLiteral("¥39.90 SVIP 月卡"));

  // Drops the requests made while the page loaded, so that what is read below comes from the tap
  // on the button.
  server.clearRequests();
  click(item("payButton"));
  ASSERT_TRUE(waitUntil([&] { return requestsTo("/api/pay_client") == 1; }));
  const auto body = nlohmann::json::parse(server.requests().last().body.toStdString());
  // The whole body is compared, so an extra field would fail the test too. The 4 is the id of the
  // tapped plan, and "alipay" comes from the "type" of the second channel.
  EXPECT_EQ(body, (nlohmann::json{{"vip_id", 4}, {"pay_type", "alipay"}}));
  // The answer holds no address: the payment ends there.
  ASSERT_TRUE(waitUntil([&] { return scope().snackBars().text() == QStringLiteral("支付链接无效"); }));
}

TEST_F(SubscriptionScreenTest, FailedListsShowTheirTextAndRetryFetchesThemAgain) {
  failPlans = true;
  failChannels = true;
  load("SubscriptionScreen");
  ASSERT_TRUE(waitUntil([&] { return shown(item("plansError")) && shown(item("channelsError")); }));
  // The server sent an empty msg, so the text after "Exception: " is the app's own for this list.
  // The channels have a different one.
  EXPECT_EQ(text(item("plansError")), QStringLiteral("加载失败: Exception: 获取套餐失败"));
  EXPECT_EQ(text(item("channelsError")), QStringLiteral("加载支付方式失败: Exception: 获取支付渠道失败"));
  // Without plans there is nothing to choose by default, so the bar asks for a plan, and the
  // button is disabled and carries another label than when it can pay.
  EXPECT_EQ(text(item("barNoPlan")), QStringLiteral("请选择套餐"));
  EXPECT_FALSE(item("payButton")->isEnabled());
  EXPECT_EQ(text(item("payButtonText")), QStringLiteral("去支付"));

  // The flags change before the taps, because the server decides at the moment a retry reaches it.
  failPlans = false;
  failChannels = false;
  click(item("plansRetry"));
  click(item("channelsRetry"));
  ASSERT_TRUE(waitUntil([&] { return item("planCard1") && item("channelTile1"); }));
  EXPECT_FALSE(shown(item("channelsError")));
  // One failed fetch and one retry make two. A third would mean that the page also fetches by
  // itself.
  EXPECT_EQ(requestsTo("/api/pay_channel_groups"), 2);
}

TEST_F(SubscriptionScreenTest, PayingWithoutAnyChannelAsksForAChoiceAndSendsNothing) {
  // An empty list is a successful answer, so the page shows its empty text and not the error with
  // a retry.
  channels = "[]";
  load("SubscriptionScreen");
  ASSERT_TRUE(waitUntil([&] { return shown(item("channelsEmpty")) && item("planCard1"); }));
  EXPECT_EQ(text(item("channelsEmpty")), QStringLiteral("暫无可用支付方式"));
  // A plan is already chosen by default, so the missing channel alone stops the payment. The
  // notice is read without waiting, which requires the tap to show it at once.
  click(item("payButton"));
  EXPECT_EQ(scope().snackBars().text(), QStringLiteral("请选择套餐和支付方式后再试"));
  EXPECT_EQ(requestsTo("/api/pay_client"), 0);
  EXPECT_EQ(scope().dialogs().count(), 0);
}

TEST_F(SubscriptionScreenTest, HeadingsOpenThePrivilegeDialogOfTheirGroup) {
  load("SubscriptionScreen");
  click(item("svipHeading"));
  ASSERT_EQ(scope().dialogs().count(), 1);
  // The host keeps the component name and properties of what was asked for, so the dialog can be
  // checked without looking at its drawing.
  const auto request = scope().dialogs().request(scope().dialogs().topId());
  EXPECT_EQ(request->component, QStringLiteral("VipInfoDialog"));
  EXPECT_TRUE(request->properties.value("isSvip").toBool());
  EXPECT_TRUE(request->dismissible);
}

namespace {

// One answer to the order request and its expected outcome. `opens` and `awaiting` are separate
// because a page can open without an order id, and then there is no order to confirm afterwards.
struct OrderCase {
  const char* name;
  int code;
  const char* data;    // "{api}" is the fixture server
  const char* notice;  // "" when the page opened
  bool opens;
  bool awaiting;
};

class OrderAnswerTest : public SubscriptionScreenTest, public testing::WithParamInterface<OrderCase> {};

}  // namespace

TEST_P(OrderAnswerTest, DecidesWhatOpensAndWhatIsConfirmed) {
  const auto& c = GetParam();
  auto launcher = std::make_shared<RecordingLauncher>();
  // The override goes in before load, so that the page's payment flow gets the recording launcher.
  overrides.push_back(app::urlLauncherProvider.overrideWithValue(launcher));
  // The server's address is known only at run time, so the table holds a placeholder for it.
  const QByteArray body = QByteArray(c.data).replace("{api}", server.baseUrl().toUtf8());
  orderReply = FixtureReply::json(
      200, "{\"code\":" + QByteArray::number(c.code) + ",\"msg\":\"库存不足\",\"data\":" + body + "}");
  load("SubscriptionScreen");
  ASSERT_TRUE(laidOut({"planCard1", "channelTile0"}));
  QStringList notices;
  QObject::connect(&scope().snackBars(), &app::SnackBarHost::currentChanged, [&] {
    // The signal may also come when a notice goes away, so only those showing are collected.
    if (scope().snackBars().showing()) notices << scope().snackBars().text();
  });
  click(item("payButton"));
  // The flow may wait on timers of the test's clock, which stands still unless it is advanced, so
  // each poll moves it by 20 ms. Either a notice or an opened page ends the wait.
  ASSERT_TRUE(waitUntil([&] {
    clock.advance(std::chrono::milliseconds(20));
    return !notices.isEmpty() || !launcher->opened.isEmpty();
  }));
  EXPECT_EQ(scope().dialogs().count(), 0);
  // The full list is compared: a page that opened must leave no notice, and a failure exactly one.
  EXPECT_EQ(notices, *c.notice ? QStringList{QString::fromUtf8(c.notice)} : QStringList());
  EXPECT_EQ(launcher->opened.isEmpty() ? QString() : launcher->opened.front().toString(),
            c.opens ? server.baseUrl() + "/pay/checkout?oid=A1" : QString());
  EXPECT_EQ(vm()->awaitingPaymentReturn(), c.awaiting);
  EXPECT_EQ(vm()->pendingOrderId(), c.awaiting ? std::optional<QString>("A1") : std::nullopt);
}

// Codes 0 and 200 both count as success, and the data may be an object or a string holding JSON.
// Plain http opens on the API's own host but is refused on another one, as is a javascript
// address. An address that does not parse, such as one with an unclosed bracket, gives the network
// text instead. The script case needs the delimiter j because its text contains a parenthesis
// followed by a quote, which would end a plain raw string.
INSTANTIATE_TEST_SUITE_P(
    Answers, OrderAnswerTest,
    testing::Values(OrderCase{"object", 0, R"({"pay_url":"{api}/pay/checkout?oid=A1","order_id":"A1"})", "", true,
                              true},
                    OrderCase{"json_text", 0, R"("{\"pay_url\":\"{api}/pay/checkout?oid=A1\",\"order_id\":\"A1\"}")",
                              "", true, true},
                    OrderCase{"no_order_id", 200, R"({"pay_url":"{api}/pay/checkout?oid=A1"})", "", true, false},
                    // The server's message is not what the user reads.
                    OrderCase{"server_failure", 500, R"({"pay_url":"{api}/pay/checkout?oid=A1","order_id":"A1"})",
                              "下单失败,请稍后重试", false, false},
                    OrderCase{"no_address", 0, R"({"order_id":"A1"})", "支付链接无效", false, false},
                    OrderCase{"no_valid_address", 0, R"({"pay_url":"http://[::1","order_id":"A1"})",
                              "网络错误,请稍后重试", false, false},
                    OrderCase{"script_address", 0, R"j({"pay_url":"javascript:alert(1)","order_id":"A1"})j",
                              "支付链接无效", false, false},
                    OrderCase{"http_to_another_host", 0, R"({"pay_url":"http://pay.example.com/x","order_id":"A1"})",
                              "支付链接无效", false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SubscriptionScreenTest, APageClosedWhileTheOrderIsCreatedLeavesNoDialogOpen) {
  auto launcher = std::make_shared<RecordingLauncher>();
  overrides.push_back(app::urlLauncherProvider.overrideWithValue(launcher));
  orderReply = data(R"({"pay_url":"https://pay.example.com/x","order_id":"A1"})");
  // The delay keeps the order under way while the page is replaced below.
  orderReply.delayMs = 300;
  load("SubscriptionScreen");
  ASSERT_TRUE(laidOut({"planCard1", "channelTile0"}));
  click(item("payButton"));
  // The dialog is up as soon as the tap returns, so the page is replaced while it is open.
  ASSERT_EQ(scope().dialogs().count(), 1);
  load("SubscriptionScreen");  // the old page goes away with its view
  // The request must have reached the server as well, or the closed dialog would prove nothing
  // about an order under way.
  ASSERT_TRUE(waitUntil([&] {
    clock.advance(std::chrono::milliseconds(20));
    return requestsTo("/api/pay_client") == 1 && scope().dialogs().count() == 0;
  }));
  waitUntil([] { return false; }, 200);
  EXPECT_TRUE(launcher->opened.isEmpty());
  EXPECT_FALSE(vm()->awaitingPaymentReturn());
}
