/*
 * Checks how the app configuration is parsed, fetched and held by its provider. The first tests
 * call fromJson directly; the others let a fixture server answer and look at the result and the
 * recorded requests. A bad field falls back to an empty value, while a failed request or a payload
 * that is no object gives no configuration at all.
 */
#include <gtest/gtest.h>

#include "app/features/update/app_config.h"
#include "runtime/provider/provider_container.h"
#include "support/app_api_fixture.h"

using app::AppConfigModel;
using nlohmann::json;
using testing_support::FixtureReply;

TEST(AppConfigModelTest, TextFieldsTakeTheTextFormOfAnyValue) {
  // Each field gets another JSON type: 5 becomes "5", 2.5 becomes "2.5" and true becomes "true".
  // Null is the exception and gives an empty text, not "null", just like a missing key.
  const auto m = AppConfigModel::fromJson(json{{"pay_notice", "1、a\n2、b"},
                                               {"qn_bucket", 5},
                                               {"qn_domain", 2.5},
                                               {"customer_email", true},
                                               {"agreement_url", nullptr},
                                               {"tutorial_url", "https://example.com/t"}});
  EXPECT_EQ(m.payNotice, QStringLiteral("1、a\n2、b"));
  EXPECT_EQ(m.qnBucket, QStringLiteral("5"));
  EXPECT_EQ(m.qnDomain, QStringLiteral("2.5"));
  EXPECT_EQ(m.customerEmail, QStringLiteral("true"));
  // QString() compares equal to every empty text, so this does not tell a null string from an
  // empty one.
  EXPECT_EQ(m.agreementUrl, QString()) << "null";
  EXPECT_EQ(m.privacyUrl, QString()) << "missing";
  EXPECT_EQ(m.tutorialUrl, QStringLiteral("https://example.com/t"));
}

TEST(AppConfigModelTest, PrivilegeIsReadOnlyFromTheJsonTextOfAnObject) {
  const json vip = {{"VIP", json::array({{{"icon", "devices"}, {"title", "多设备"}, {"description", "3 台"}}})}};
  // Only text that parses to an object counts. vip.dump() comes back as vip, but vip passed
  // directly gives {}; "[1,2]" parses yet is a list, and "{oops" must fall back to {} without
  // throwing.
  struct Case {
    const char* name;
    json value;
    json expected;
  } cases[] = {
      {"text of an object", vip.dump(), vip},      {"object instead of text", vip, json::object()},
      {"text of a list", "[1,2]", json::object()}, {"text that is not JSON", "{oops", json::object()},
      {"empty text", "", json::object()},          {"null", nullptr, json::object()},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AppConfigModel::fromJson(json{{"privilege", c.value}}).privilege, c.expected) << c.name;
  }
  EXPECT_EQ(AppConfigModel::fromJson(json::object()).privilege, json::object()) << "missing";
}

using AppConfigFetch = testing_support::AppApiFixture;

TEST_F(AppConfigFetch, AcceptsTheObjectOrItsJsonText) {
  const json config = {{"tutorial_url", "https://example.com/tutorial"}, {"qn_bucket", 5}};
  // json(config.dump()) is a JSON string that holds the object's text, so data.dump() yields the
  // plain object in the first round and a quoted, escaped string in the second.
  for (const auto& data : {config, json(config.dump())}) {
    answerData(data.dump());
    const auto m = testing_support::await(app::AppConfig::fetch(&app::DioClient::instance()));
    ASSERT_TRUE(m.has_value()) << data.dump();
    EXPECT_EQ(m->tutorialUrl, QStringLiteral("https://example.com/tutorial"));
    EXPECT_EQ(m->qnBucket, QStringLiteral("5"));
  }
  EXPECT_EQ(server.requests().last().method, "GET");
  EXPECT_EQ(server.requests().last().path, QStringLiteral("/api/app_config"));
}

TEST_F(AppConfigFetch, FailuresAndOtherPayloadsGiveNone) {
  // Status 200 and usable data leave the code 500 as the only reason to fail.
  server.setReply(FixtureReply::json(200, R"({"code":500,"msg":"x","data":{"tutorial_url":"a"}})"));
  EXPECT_FALSE(testing_support::await(app::AppConfig::fetch(&app::DioClient::instance())).has_value())
      << "server error code";
  server.setReply(FixtureReply::json(404, R"({"message":"none"})"));
  EXPECT_FALSE(testing_support::await(app::AppConfig::fetch(&app::DioClient::instance())).has_value())
      << "HTTP failure";
  // These fail at different depths: [1], null and 3 are valid JSON but no object, "not json" is a
  // string whose text does not parse, and "[1]" in quotes parses a second time, to a list.
  for (const char* data : {"[1]", "\"not json\"", "\"[1]\"", "null", "3"}) {
    answerData(data);
    EXPECT_FALSE(testing_support::await(app::AppConfig::fetch(&app::DioClient::instance())).has_value()) << data;
  }
}

TEST_F(AppConfigFetch, ProviderHoldsTheConfigurationAndFetchesAgainAfterDisposal) {
  answerData(R"({"tutorial_url":"https://example.com/t1"})");
  rt::ProviderContainer container;
  auto first = testing_support::await(container.future(app::appConfigProvider));
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(first->tutorialUrl, QStringLiteral("https://example.com/t1"));
  // Nothing holds the provider once its future is done; draining the events lets a pending
  // disposal happen before the check.
  testing_support::drainEvents();
  EXPECT_FALSE(container.exists(app::appConfigProvider)) << "nothing watches it";

  // The new address tells a fresh fetch from a kept value: t2 can come only from a second request.
  answerData(R"({"tutorial_url":"https://example.com/t2"})");
  auto second = testing_support::await(container.future(app::appConfigProvider));
  EXPECT_EQ(second->tutorialUrl, QStringLiteral("https://example.com/t2"));
  EXPECT_EQ(server.requests().size(), 2);
}
