/*
 * Checks the JSON and text forms of a routing rule and how its decoder treats absent, null and
 * wrong values. Rules are built with designated initialisers, so the fields a case leaves out keep
 * their defaults, and the expected values rest on those defaults. Encoding is compared as exact
 * text, and decoding as whole rules or as an rt::Error.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "proxy_core/singbox/model/singbox_rule.h"
#include "runtime/error_text.h"

using namespace proxy_core;
using nlohmann::ordered_json;

TEST(SingboxRuleTest, OnlyDomainsSerialisesTheRestAsNullAndDefaults) {
  const SingboxRule rule{.domains = "keyword:example"};
  // The dump is compared as text, so the order of the keys counts as well as their values. Unset
  // texts are written as null, while the default network is written as an empty string.
  EXPECT_EQ(rule.toJson().dump(),
            R"({"rule-set-url":null,"domains":"keyword:example","ip":null,"port":null,"protocol":null,)"
            R"("network":"","outbound":"proxy"})");
  EXPECT_EQ(rule.toString(),
            "SingboxRule(ruleSetUrl: null, domains: keyword:example, ip: null, port: null, protocol: null, "
            "network: RuleNetwork.tcpAndUdp, outbound: RuleOutbound.proxy)");
}

TEST(SingboxRuleTest, DecodesObjects) {
  struct Case {
    const char* json;
    SingboxRule expected;
  };
  // An absent key and a null one both give the default, the empty network text reads back as
  // tcpAndUdp, and the unknown key "extra" is ignored.
  const Case cases[] = {
      {R"({})", {}},
      {R"({"network": null, "outbound": null, "ip": null})", {}},
      {R"({"network": "", "outbound": "bypass"})", {.outbound = RuleOutbound::bypass}},
      {R"({"rule-set-url": "https://r.example/x.srs", "port": "443", "protocol": "tls", "network": "udp",
           "outbound": "block", "extra": 1})",
       {.ruleSetUrl = "https://r.example/x.srs",
        .port = "443",
        .protocol = "tls",
        .network = RuleNetwork::udp,
        .outbound = RuleOutbound::block}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    EXPECT_EQ(SingboxRule::fromJson(ordered_json::parse(c.json)), c.expected);
  }
  const SingboxRule full{.ruleSetUrl = "u",
                         .domains = "d",
                         .ip = "10.0.0.0/8",
                         .port = "1",
                         .protocol = "p",
                         .network = RuleNetwork::tcp,
                         .outbound = RuleOutbound::bypass};
  EXPECT_EQ(SingboxRule::fromJson(full.toJson()), full);
  // Plain nlohmann::json sorts its keys, so this pass shows that decoding does not depend on their
  // order.
  EXPECT_EQ(SingboxRule::fromJson(nlohmann::json::parse(full.toJson().dump())), full);
}

TEST(SingboxRuleTest, RejectsUnknownEnumTextsAndWrongKinds) {
  // A try block is used because the message matters too: it has to quote the rejected text.
  try {
    SingboxRule::fromJson(ordered_json::parse(R"({"network": "sctp"})"));
    FAIL() << "no exception";
  } catch (const rt::Error& e) {
    EXPECT_TRUE(e.message().contains("sctp")) << e.message().toStdString();
  }
  // The enum texts are case-sensitive here: "Proxy" fails although "proxy" is the text written for
  // the default outbound.
  for (const char* json : {R"({"outbound": "direct"})", R"({"outbound": "Proxy"})", R"({"domains": 5})",
                           R"({"network": true})", R"([])"}) {
    SCOPED_TRACE(json);
    EXPECT_THROW(SingboxRule::fromJson(ordered_json::parse(json)), rt::Error);
  }
}
