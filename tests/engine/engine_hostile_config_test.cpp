// Hostile configurations, as a profile from a link or a subscription could
// carry them: each is refused by parse with a message that names the member,
// and handed to start without parse it ends in "Stopped" with that message.
// Run in a child process, where a crash would show.
#include <string>
#include <vector>

#include "child_test.h"
#include "engine_fixture.h"

namespace engine_test {
namespace {

using ojson = nlohmann::ordered_json;

// The configuration is kept as text and not as JSON, because several cases hold what an ojson
// value cannot carry or dump, such as 1e400 or broken UTF-8.
struct hostile_case {
  std::string name;
  std::string config;
  std::vector<std::string> expected;  // all in the message
};

// The dump of this document is compact, so the placeholders given to raw must be spelled without
// spaces, as in "server_port":9.
ojson base() {
  test_node n;
  n.port = 9;
  return ojson::parse(make_config({n}));
}

// The extras go behind the seven outbounds that base already has, the node being outbounds[6], so
// the first extra is outbounds[7] in the expected messages.
std::string with_outbounds(const std::vector<ojson>& extra) {
  ojson doc = base();
  for (const auto& o : extra) doc["outbounds"].push_back(o);
  return doc.dump();
}

ojson group(const std::string& type, const std::string& tag, std::vector<std::string> members) {
  return {{"type", type}, {"tag", tag}, {"outbounds", members}};
}

// The member "proxy-0" exists, so the interval is the only thing wrong with this group.
ojson urltest_interval(const std::string& interval) {
  ojson g = group("urltest", "u", {"proxy-0"});
  g["interval"] = interval;
  return g;
}

// Replaces the first occurrence of what (a placeholder) with raw text.
std::string raw(std::string text, const std::string& what, const std::string& with) {
  // A placeholder that is not found leaves the text unpatched without any sign, so the case would
  // then test a configuration other than its name says.
  auto p = text.find(what);
  if (p != std::string::npos) text.replace(p, what.size(), with);
  return text;
}

std::vector<hostile_case> cases() {
  std::vector<hostile_case> out;
  for (const char* bad : {"abc", ".", "1.5.3m", "3 m", "-3m"})
    out.push_back({std::string("interval ") + bad,
                   with_outbounds({urltest_interval(bad)}),
                   {"outbounds[7].interval", "is not a duration"}});
  // These are well-formed durations, unlike the ones above, and must fail on their size: two are
  // too long and 10ms is too short.
  for (const char* far : {"9999999999999999999999h", "10ms", "25h"})
    out.push_back({std::string("interval ") + far,
                   with_outbounds({urltest_interval(far)}),
                   {"outbounds[7].interval", "out of range"}});
  // The message names the member that closes the loop: a is outbounds[7] and b is outbounds[8],
  // whose first member leads back to a.
  out.push_back({"selectors in a cycle of two",
                 with_outbounds({group("selector", "a", {"b"}), group("selector", "b", {"a"})}),
                 {"outbounds[8].outbounds[0]", "cycle", "\"a\" -> \"b\" -> \"a\""}});
  out.push_back({"selector, urltest, selector in a cycle of three",
                 with_outbounds({group("selector", "s1", {"u1"}), group("urltest", "u1", {"s2"}),
                                 group("selector", "s2", {"s1", "proxy-0"})}),
                 {"outbounds[9].outbounds[0]", "cycle", "\"s1\" -> \"u1\" -> \"s2\" -> \"s1\""}});
  // Only "auto" is added here. The other half of the loop is the default of "select", which is why
  // the expected chain starts there.
  out.push_back({"a declared auto that holds the selector defaulting to it",
                 with_outbounds({group("urltest", "auto", {"select"})}),
                 {"outbounds[7].outbounds[0]", "cycle", "\"select\" -> \"auto\" -> \"select\""}});
  {
    std::vector<ojson> chain;
    // g0 holds g1 and so on up to g39, which holds a real node, so neither a cycle nor an unknown
    // name can be what is refused.
    for (int i = 0; i < 40; ++i)
      chain.push_back(group("selector", "g" + std::to_string(i), {i == 39 ? "proxy-0" : "g" + std::to_string(i + 1)}));
    out.push_back({"groups nested 40 deep", with_outbounds(chain), {"nest more than 32 deep"}});
  }
  std::string plain = base().dump();
  // The largest double is about 1.8e308, so 1e400 has to be patched in as text. The message must
  // show it as it was written.
  out.push_back({"a port of 1e400",
                 raw(plain, "\"server_port\":9", "\"server_port\":1e400"),
                 {"outbounds[6].server_port", "1e400", "out of range"}});
  // The largest unsigned 64-bit number is 18446744073709551615, and the JSON library would turn a
  // larger integer into a double. Patched in after the tag, the literal reaches the engine
  // unchanged.
  out.push_back({"a number past 64 bits",
                 raw(with_outbounds({group("urltest", "u", {"proxy-0"})}), "\"tag\":\"u\"",
                     "\"tag\":\"u\",\"tolerance\":99999999999999999999"),
                 {"outbounds[7].tolerance", "does not fit in 64 bits"}});
  out.push_back(
      {"a negative tolerance",
       raw(with_outbounds({group("urltest", "u", {"proxy-0"})}), "\"tag\":\"u\"", "\"tag\":\"u\",\"tolerance\":-5"),
       {"outbounds[7].tolerance", "out of range"}});
  // In order: bytes that never occur in UTF-8, an overlong form of "/", an encoded surrogate
  // (U+D800) and a three-byte sequence cut after two bytes.
  for (const char* bytes : {"\xff\xfe", "\xc0\xaf", "\xed\xa0\x80", "abc\xe4\xb8"})
    out.push_back({"invalid UTF-8", raw(plain, "node-password-1", bytes), {"outbounds[6].password", "invalid UTF-8"}});
  // The file holds the six characters of the escape. It is a low surrogate with no high one before
  // it, so it stands for no character.
  out.push_back({"a lone surrogate escape",
                 raw(plain, "node-password-1", "\\udc00"),
                 {"outbounds[6].password", "lone surrogate"}});
  std::string huge(1 << 20, 'x');
  out.push_back({"a 1 MB outbound type",
                 raw(plain, "\"type\":\"shadowsocks\"", "\"type\":\"" + huge + "\""),
                 {"outbounds[6].type", "unsupported outbound type \"xxxx"}});
  out.push_back({"a 1 MB member name",
                 with_outbounds({group("selector", "s", {huge})}),
                 {"outbounds[7].outbounds[0]", "unknown outbound \"xxxx"}});
  out.push_back({"a 1 MB unknown member name",
                 raw(plain, "\"log\":", "\"" + huge + "\":1,\"log\":"),
                 {"xxxx", "unknown member"}});
  // The brackets are balanced and the comma leads on to the members that follow, so the depth is
  // the only fault.
  out.push_back({"nesting 300 deep",
                 raw(plain, "\"experimental\":{",
                     "\"experimental\":{\"x\":" + std::string(300, '[') + std::string(300, ']') + ","),
                 {"nesting too deep"}});
  return out;
}

class EngineHostileConfigChild : public engine_fixture {};

// Runs only in the child of EngineHostileConfig.
TEST_F(EngineHostileConfigChild, DISABLED_EachIsRefusedByParseAndByStart) {
  ASSERT_EQ(lib().call_options(options()), "");
  for (const auto& c : cases()) {
    SCOPED_TRACE(c.name);
    std::string temp = write_config("temp.json", c.config);
    std::string err = lib().call_parse(dir_ + "/final.json", temp);
    ASSERT_NE(err, "");
    for (const auto& e : c.expected) EXPECT_NE(err.find(e), std::string::npos) << err.substr(0, 600);
    EXPECT_LT(err.size(), 400u) << "a short prefix of the value at most: " << err.substr(0, 600);
    EXPECT_FALSE(file_exists(dir_ + "/final.json"));

    // Each case ends in "Stopped", so the count taken before the start keeps the wait from being
    // met by the previous case's message.
    std::size_t before = box().texts(status_port_).size();
    // The call itself reports success even for a refused configuration; the refusal arrives later
    // as a status message.
    ASSERT_EQ(lib().call_start(temp), "");
    ASSERT_TRUE(wait_status("Stopped", before));
    auto last = status_messages().back();
    EXPECT_EQ(last["alert"], "startService");
    // A message that is not a string becomes empty, so the checks below fail with a report where
    // get would throw.
    std::string message = last["message"].is_string() ? last["message"].get<std::string>() : "";
    for (const auto& e : c.expected) EXPECT_NE(message.find(e), std::string::npos) << message.substr(0, 600);
  }
  // Still alive and still serving: a sound configuration starts.
  std::size_t before = box().texts(status_port_).size();
  ASSERT_EQ(lib().call_start(write_config("good.json", base().dump())), "");
  ASSERT_TRUE(wait_status("Started", before));
}

TEST(EngineHostileConfig, EachIsRefusedByParseAndByStartAndTheProcessLivesOn) {
  auto r = run_child_test("EngineHostileConfigChild.*", 120);
  EXPECT_TRUE(r.passed()) << r.describe();
}

}  // namespace
}  // namespace engine_test
