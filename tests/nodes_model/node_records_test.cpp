/*
 * Checks how node and connection records are read from JSON and written back. The two readers
 * differ in strictness: parseNodeItem accepts alternative keys and digit texts and returns an
 * empty optional for what it refuses, while StartConnectResponse::fromJson insists on fixed keys
 * and kinds and throws. Tables cover the number ranges, and further tests compare exact text forms
 * and read the written JSON back to an equal record. A session pairs one record of each kind.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/features/nodes/model/coerce_json_map.h"
#include "app/features/nodes/model/node_item.h"
#include "app/features/nodes/model/start_connect_response.h"
#include "app/features/nodes/model/vpn_connection_session.h"

using app::NodeItem;
using app::parseNodeItem;
using app::StartConnectResponse;
using nlohmann::json;

namespace {

struct NodeCase {
  const char* name;
  json input;
  // Empty when the input has to be refused as a whole.
  std::optional<NodeItem> expected;
};

// The type comes before sni here, the reverse of the order in NodeItem, because only trailing
// parameters can have defaults. The aggregate below puts them back in place.
NodeItem node(std::int64_t id, QString host, std::int64_t port, std::optional<QString> cipher, QString type,
              std::optional<QString> sni = std::nullopt, std::optional<QString> wgKey = std::nullopt) {
  return NodeItem{id, std::move(host), port, std::move(cipher), std::move(sni), std::move(type), std::move(wgKey)};
}

}  // namespace

TEST(ParseNodeItemTest, Table) {
  // A null main key counts as missing and gives way to the alternative one. Without
  // node_type_client the type follows from the cipher: a non-empty one gives shadowsocks, a
  // missing or empty one trojan. The empty cipher is still kept as an empty text, which is why
  // that row expects QString() and not {}.
  const std::vector<NodeCase> cases = {
      {"main keys",
       json{{"id", 7},
            {"conn_host", "a.example"},
            {"conn_port", 443},
            {"node_type_client", "trojan"},
            {"sni", "s.example"}},
       node(7, "a.example", 443, std::nullopt, "trojan", "s.example")},
      {"alternative keys as digit texts, cipher gives shadowsocks",
       json{{"connect_id", "12"}, {"host", "b.example"}, {"port", "8388"}, {"cipher", "aes-128-gcm"}},
       node(12, "b.example", 8388, "aes-128-gcm", "shadowsocks")},
      {"no cipher gives trojan", json{{"connect_id", "12"}, {"host", "b"}, {"port", "1"}},
       node(12, "b", 1, {}, "trojan")},
      {"empty cipher gives trojan", json{{"id", 1}, {"host", "b"}, {"port", 2}, {"cipher", ""}},
       node(1, "b", 2, QString(), "trojan")},
      {"null main key falls back", json{{"id", nullptr}, {"connect_id", 3}, {"conn_host", "h"}, {"conn_port", 9}},
       node(3, "h", 9, {}, "trojan")},
      {"port of letters is 0", json{{"id", 1}, {"host", "h"}, {"port", "abc"}}, node(1, "h", 0, {}, "trojan")},
      {"explicit type wins",
       json{{"id", 1}, {"host", "h"}, {"port", 2}, {"cipher", "x"}, {"node_type_client", "vmess"}},
       node(1, "h", 2, "x", "vmess")},
      {"texts of other kinds", json{{"id", 1}, {"host", 42}, {"port", 2}, {"wg_key", 5}},
       node(1, "42", 2, {}, "trojan", {}, "5")},
      {"fractional id", json{{"id", 12.5}, {"host", "h"}, {"port", 2}}, std::nullopt},
      {"id 1e30", json{{"id", 1e30}, {"host", "h"}, {"port", 2}}, std::nullopt},
      {"id of letters", json{{"id", "x1"}, {"host", "h"}, {"port", 2}}, std::nullopt},
      {"no port key", json{{"id", 1}, {"host", "h"}}, std::nullopt},
      {"no host", json{{"id", 1}, {"port", 2}}, std::nullopt},
      {"port 65536", json{{"id", 1}, {"host", "h"}, {"port", 65536}}, std::nullopt},
      {"port text 70000", json{{"id", 1}, {"host", "h"}, {"port", "70000"}}, std::nullopt},
      {"not an object", json::array({1, 2}), std::nullopt},
  };
  // Bad numbers do not all end alike. A port text without digits, "abc", becomes 0 and the record
  // is kept, but a missing port, 65536 or "70000" refuses the record, and so does an id that is no
  // whole number, such as 12.5 or "x1".
  for (const auto& c : cases) {
    const auto got = parseNodeItem(c.input);
    // This has to come before the comparison, which dereferences both optionals; a row where both
    // are empty is finished here.
    ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.name;
    if (got) EXPECT_EQ(*got, *c.expected) << c.name << ": " << got->toString().toStdString();
  }
}

TEST(NodeItemTest, TextAndJsonForms) {
  const auto n = node(3, "h", 9, std::nullopt, "trojan", "s");
  EXPECT_EQ(n.toString(),
            "NodeItem(connectId: 3, connHost: h, connPort: 9, cipher: null, sni: s, type: trojan, wgKey: null)");
  // The dump is compared as text, so the order of the keys counts. A plain nlohmann::json would
  // sort them by name, so toJson() has to return a type that keeps the order of insertion.
  EXPECT_EQ(
      n.toJson().dump(),
      R"({"id":3,"conn_host":"h","conn_port":9,"cipher":null,"sni":"s","node_type_client":"trojan","wg_key":null})");
  EXPECT_EQ(*parseNodeItem(json::parse(n.toJson().dump())), n);
  // Equal records need equal hashes, or lookups in QHash and QSet would miss them.
  EXPECT_EQ(qHash(n), qHash(node(3, "h", 9, std::nullopt, "trojan", "s")));
}

namespace {

// A complete, valid answer. The parameters are json rather than integers, so a row can put a text,
// a fraction or NaN in their place.
json answer(json port = 443, json id = 9) {
  return json{{"cipher", nullptr}, {"conn_host", "n.example"},     {"conn_port", port}, {"connect_id", id},
              {"wg_key", "pw"},    {"node_type_client", "trojan"}, {"sni", "s.example"}};
}

}  // namespace

TEST(StartConnectResponseTest, NumbersTable) {
  struct Case {
    const char* name;
    json doc;
    std::optional<std::int64_t> port;  // none: throws
  };
  // JSON text has no way to write NaN or infinity, but a json value can hold them as reals, so a
  // check for the number kind alone would let them through.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The port range is checked after truncation: 65535.9 becomes 65535 and passes, while 0.5
  // becomes 0 and is refused just as 0 is. Texts are refused here even when they hold digits,
  // unlike in parseNodeItem.
  const std::vector<Case> cases = {
      {"integer", answer(443), 443},
      {"fraction truncated", answer(443.9), 443},
      {"fraction id truncated toward zero", answer(8388, -7.8), 8388},
      {"port as text", answer("443"), std::nullopt},
      {"NaN", answer(nan), std::nullopt},
      {"infinity", answer(std::numeric_limits<double>::infinity()), std::nullopt},
      {"1e30", answer(1e30), std::nullopt},
      {"65536", answer(65536), std::nullopt},
      {"0", answer(0), std::nullopt},
      {"0.5 truncates to 0", answer(0.5), std::nullopt},
      {"65535.9", answer(65535.9), 65535},
      {"id 1e30", answer(443, 1e30), std::nullopt},
      {"id as text", answer(443, "9"), std::nullopt},
  };
  for (const auto& c : cases) {
    if (!c.port) {
      // Converting NaN or 1e30 to an integer is undefined in C++, so such values have to be
      // refused before the conversion.
      EXPECT_ANY_THROW(StartConnectResponse::fromJson(c.doc)) << c.name;
      continue;
    }
    const auto r = StartConnectResponse::fromJson(c.doc);
    EXPECT_EQ(r.connPort, *c.port) << c.name;
  }
  // The table compares only ports, so the id of its -7.8 row is checked here. Truncation gives -7
  // where rounding down would give -8.
  EXPECT_EQ(StartConnectResponse::fromJson(answer(443, -7.8)).connectId, -7);
}

TEST(StartConnectResponseTest, RequiredMembersAndKinds) {
  // Each required member is first removed and then set to null, both times in a new copy, so a
  // throw can only be due to that one member.
  for (const char* key : {"conn_host", "conn_port", "connect_id", "wg_key", "node_type_client"}) {
    auto missing = answer();
    missing.erase(key);
    EXPECT_ANY_THROW(StartConnectResponse::fromJson(missing)) << key;
    auto null = answer();
    null[key] = nullptr;
    EXPECT_ANY_THROW(StartConnectResponse::fromJson(null)) << key;
  }
  // An optional member may be absent, but if present with a value it has to be a text. The 5 is
  // refused here, whereas parseNodeItem turns a host of 42 into "42".
  auto sniNumber = answer();
  sniNumber["sni"] = 5;
  EXPECT_ANY_THROW(StartConnectResponse::fromJson(sniNumber));
  auto noOptionals = answer();
  noOptionals.erase("sni");
  noOptionals.erase("cipher");
  const auto r = StartConnectResponse::fromJson(noOptionals);
  EXPECT_FALSE(r.sni);
  EXPECT_FALSE(r.cipher);
  EXPECT_ANY_THROW(StartConnectResponse::fromJson(json("text")));
}

TEST(StartConnectResponseTest, FormsAndSession) {
  const auto r = StartConnectResponse::fromJson(answer());
  // A missing cipher is written as null rather than left out, and the key order is part of the
  // expected text.
  EXPECT_EQ(
      r.toJson().dump(),
      R"({"cipher":null,"conn_host":"n.example","conn_port":443,"connect_id":9,"wg_key":"pw","node_type_client":"trojan","sni":"s.example"})");
  EXPECT_EQ(r.toString(),
            "StartConnectResponse(cipher: null, connHost: n.example, connPort: 443, connectId: 9, wgKey: pw, type: "
            "trojan, sni: s.example)");
  EXPECT_EQ(StartConnectResponse::fromJson(json::parse(r.toJson().dump())), r);
  const app::VpnConnectionSession s{node(1, "h", 2, {}, "trojan"), r};
  // The session adds nothing of its own: the expected text is put together from the JSON of its
  // two records under "node" and "start".
  EXPECT_EQ(s.toJson().dump(), R"({"node":)" + s.node.toJson().dump() + R"(,"start":)" + r.toJson().dump() + "}");
  EXPECT_TRUE(s.toString().startsWith("VpnConnectionSession(node: NodeItem(connectId: 1"));
  EXPECT_EQ(qHash(s), qHash(app::VpnConnectionSession{s}));
}

TEST(CoerceJsonMapTest, ObjectsOnly) {
  EXPECT_EQ(*app::coerceJsonMap(json{{"1", 2}}), (json{{"1", 2}}));
  EXPECT_FALSE(app::coerceJsonMap(json::array()));
  // A text is not decoded, even if it holds a valid object; only a value that is an object already
  // is accepted.
  EXPECT_FALSE(app::coerceJsonMap(json("{}")));
  EXPECT_FALSE(app::coerceJsonMap(json(nullptr)));
}
