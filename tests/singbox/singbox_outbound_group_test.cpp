/*
 * Checks how a group of outbounds is decoded from JSON, written back, printed and compared. The
 * JSON texts go through decode(), which parses them and hands the value to
 * SingboxOutboundGroup::fromJson, so a table row is just a text with the group it must give, or a
 * text that must end in rt::Error. The decoding table compares whole groups with operator==, so it
 * relies on the equality that the last test checks. The tests share no state and can run in any
 * order.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "proxy_core/singbox/model/singbox_outbound_group.h"
#include "runtime/error_text.h"

using namespace proxy_core;

namespace {

SingboxOutboundGroup decode(const char* json) { return SingboxOutboundGroup::fromJson(nlohmann::json::parse(json)); }

}  // namespace

// Type names match without regard to case (URLTest, HYSTERIA2), and a null or unlisted name gives
// ProxyType::unknown instead of an error. An absent or null items key gives an empty list.
TEST(SingboxOutboundGroupTest, DecodesGroups) {
  struct Case {
    const char* json;
    SingboxOutboundGroup expected;
  };
  // Delays become whole numbers by dropping the fraction, so 120.9 gives 120, not 121. Zero and -1
  // pass through unchanged.
  const Case cases[] = {
      {R"({"tag":"select","type":"selector","selected":"auto","items":[
            {"tag":"auto","type":"URLTest","url-test-delay":0},
            {"tag":"proxy-0","type":"Shadowsocks","url-test-delay":120.9},
            {"tag":"proxy-1","type":"foo","url-test-delay":-1},
            {"tag":"proxy-2","type":null,"url-test-delay":7}]})",
       {"select",
        ProxyType::selector,
        "auto",
        {{"auto", ProxyType::urltest, 0},
         {"proxy-0", ProxyType::shadowsocks, 120},
         {"proxy-1", ProxyType::unknown, -1},
         {"proxy-2", ProxyType::unknown, 7}}}},
      {R"({"tag":"auto","type":"urltest","selected":"proxy-0"})", {"auto", ProxyType::urltest, "proxy-0", {}}},
      {R"({"tag":"g","type":null,"selected":"","items":null})", {"g", ProxyType::unknown, "", {}}},
      {R"({"tag":"g","type":"HYSTERIA2","selected":"x","items":[]})", {"g", ProxyType::hysteria2, "x", {}}},
  };
  for (const auto& c : cases) {
    // The rows share one EXPECT line, so the trace is what tells which JSON text failed.
    SCOPED_TRACE(c.json);
    EXPECT_EQ(decode(c.json), c.expected);
  }
}

// Being lenient has limits: null is accepted as a type, but the number 5 is not, and items may be
// null but not an object. One wrong member fails the whole group instead of being left out.
TEST(SingboxOutboundGroupTest, RejectsMalformedGroupsAndDelays) {
  // The three huge delays lie outside a signed 64-bit integer, which ends near 9.22e18 on both
  // sides. 18446744073709551615 is parsed as an unsigned integer and would turn into -1 if it were
  // converted without a range check.
  const char* bad[] = {
      R"({"type":"selector","selected":"a"})",
      R"({"tag":1,"type":"selector","selected":"a"})",
      R"({"tag":"g","type":"selector"})",
      R"({"tag":"g","type":5,"selected":"a"})",
      R"({"tag":"g","type":"selector","selected":"a","items":{}})",
      R"({"tag":"g","type":"selector","selected":"a","items":[{"tag":"m","type":"direct"}]})",
      R"({"tag":"g","type":"selector","selected":"a","items":[{"tag":"m","type":"direct","url-test-delay":"5"}]})",
      R"({"tag":"g","type":"selector","selected":"a","items":[{"tag":"m","type":"direct","url-test-delay":1e30}]})",
      R"({"tag":"g","type":"selector","selected":"a","items":[{"tag":"m","type":"direct","url-test-delay":-1e19}]})",
      R"({"tag":"g","type":"selector","selected":"a","items":[{"tag":"m","type":"direct","url-test-delay":18446744073709551615}]})",
      R"({"tag":"g","type":"selector","selected":"a","items":[{"type":"direct","url-test-delay":1}]})",
      R"({"tag":"g","type":"selector","selected":"a","items":[3]})",
      R"("group")",
  };
  for (const char* json : bad) {
    SCOPED_TRACE(json);
    EXPECT_THROW(decode(json), rt::Error);
  }
  // NaN never comes out of a JSON parser, but a decoded value can hold it.
  nlohmann::json member = {{"tag", "m"}, {"type", "direct"}, {"url-test-delay", std::nan("")}};
  // Comparisons with NaN are false, so a range check that looks for values too small or too large
  // would let it through.
  EXPECT_THROW(SingboxOutboundGroupItem::fromJson(member), rt::Error);
}

TEST(SingboxOutboundGroupTest, TextFormsAndJson) {
  const SingboxOutboundGroup g{"select", ProxyType::selector, "proxy-0", {{"proxy-0", ProxyType::vless, 88}}};
  EXPECT_EQ(g.toString(),
            "SingboxOutboundGroup(tag: select, type: ProxyType.selector, selected: proxy-0, items: "
            "[SingboxOutboundGroupItem(tag: proxy-0, type: ProxyType.vless, urlTestDelay: 88)])");
  // The round trip compares decoded values, so it would miss a wrong key used on both sides. The
  // next two checks pin the written key and the type text.
  EXPECT_EQ(SingboxOutboundGroup::fromJson(g.toJson()), g);
  EXPECT_EQ(g.toJson()["items"][0]["url-test-delay"], 88);
  EXPECT_EQ(g.toJson()["type"], "selector");
  auto other = g;
  // The groups differ in one delay inside a member, so equality has to reach into the items.
  other.items[0].urlTestDelay = 89;
  EXPECT_NE(other, g);
  // The copy has its own storage, so the hash must come from the contents and not from addresses.
  EXPECT_EQ(std::hash<SingboxOutboundGroup>{}(g), std::hash<SingboxOutboundGroup>{}(SingboxOutboundGroup(g)));
}
