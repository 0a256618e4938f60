/*
 * Feeds extreme status and group messages through the fake and checks that a bad one becomes a
 * single error on its stream, which goes on working for those that follow. Each test posts a whole
 * table of cases first and then matches results by position, so one message must give exactly one
 * entry, in the order posted. expectReceived also limits the length of each text, so that a huge
 * message is not echoed in full.
 */
#include <gtest/gtest.h>

#include "fake_engine_fixture.h"
#include "proxy_core/singbox/service/singbox_service_provider.h"
#include "runtime/error_text.h"
#include "support/hostile_input.h"

using namespace proxy_core;
using testing_support::nestedJson;

namespace {

// Every status or error the stream delivers, as text.
struct Received {
  // Values and errors share one list, which keeps their order among each other; the "error: "
  // prefix tells them apart.
  std::vector<QString> items;
  // The text function is copied into the callback, so a temporary lambda will do. The Received
  // itself is captured by pointer and must outlive the subscription.
  template <class T, class Text>
  rt::Subscription listen(rt::ValueStream<T> stream, Text text) {
    return stream.listen([this, text](const T& v) { items.push_back(text(v)); },
                         [this](std::exception_ptr e) { items.push_back("error: " + rt::describeError(e)); });
  }
};

struct Case {
  const char* label;
  std::string message;
  QString expected;  // the whole text, or how it begins when it ends in "…"
};

void expectReceived(const QString& got, const Case& c) {
  // The ellipsis is a single QChar, so chopped(1) removes just that: "error: x…" asks for a text
  // that begins with "error: x".
  if (c.expected.endsWith(QStringLiteral("…")))
    EXPECT_TRUE(got.startsWith(c.expected.chopped(1))) << got.left(300).toStdString();
  else
    EXPECT_EQ(got, c.expected);
  // Only a prefix of a hostile message is echoed.
  EXPECT_LT(got.size(), 300) << got.left(300).toStdString();
}

}  // namespace

TEST_F(FakeEngineTest, HostileStatusMessagesAreErrorsOfTheirOwn) {
  ASSERT_TRUE(run(service->setup("/b", "/b", "/t", false)).has_value());
  Received seen;
  auto sub = seen.listen(service->statusStream(), [](const SingboxStatus& s) { return s.toString(); });
  // The object adds a level of its own around the nested value, so 63 levels inside it reach the
  // limit of 64 and pass, while 64 inside make 65 and are refused.
  const std::string started = R"({"status":"Started","extra":)";
  // A syntax error at the end of the text is placed one byte past it: the opening {"status":"
  // takes 11 bytes and the filler 100000, so the missing quote is reported at byte 100012, and an
  // empty message fails at byte 1.
  const Case cases[] = {
      {"nesting at the limit", started + nestedJson(63) + "}", "SingboxStatus.started()"},
      {"nesting past the limit", started + nestedJson(64) + "}",
       "error: status message nested too deeply: {\"status\"…"},
      {"a million brackets", nestedJson(1'000'000), "error: status message nested too deeply: [[[[…"},
      {"left open", nestedJson(100'000, '{', false), "error: status message nested too deeply: {\"a\":…"},
      {"a long unexpected status", R"({"status":")" + std::string(100'000, 'x') + R"("})",
       "error: unexpected status [{\"status\":\"xxx…"},
      {"a long syntax error", R"({"status":")" + std::string(100'000, 'x'), "error: invalid JSON at byte 100012"},
      {"a number past a double", R"({"status":"Started","n":1e999})", "error: invalid JSON: a number out of range"},
      {"an empty message", "", "error: invalid JSON at byte 1"},
  };
  for (const auto& c : cases) ASSERT_EQ(fake_post_status(c.message.c_str()), 1) << c.label;
  // The extra entry is the initial stopped status, so the result of case i sits at index i + 1.
  ASSERT_TRUE(testing_support::processUntil([&] { return seen.items.size() == 1 + std::size(cases); }));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].label);
    expectReceived(seen.items[i + 1], cases[i]);
  }
  // The stream lives on.
  ASSERT_EQ(fake_post_status(R"({"status":"Stopping"})"), 1);
  // With eight cases the list grows from 9 entries to 10.
  ASSERT_TRUE(testing_support::processUntil([&] { return seen.items.size() == 2 + std::size(cases); }));
  EXPECT_EQ(seen.items.back(), "SingboxStatus.stopping()");
}

TEST_F(FakeEngineTest, HostileGroupMessagesAreErrorsOfTheirOwn) {
  ASSERT_TRUE(run(service->setup("/b", "/b", "/t", false)).has_value());
  auto stream = service->watchActiveGroups();
  Received seen;
  auto sub = seen.listen(
      stream, [](const SingboxService::Groups& g) { return g.empty() ? QStringLiteral("none") : g[0].toString(); });
  // Stops right after the delay's key, so each case supplies the number and then closes the item,
  // the items, the group and the list.
  const std::string group =
      R"([{"tag":"s","type":"selector","selected":"p","items":[{"tag":"p","type":"direct","url-test-delay":)";
  // 18446744073709551615 is 2^64 - 1, which fits an unsigned 64-bit integer but not a signed one.
  // The bare nested value has no object around it, so here it takes 65 levels to pass the limit of
  // 64.
  const Case cases[] = {
      {"a delay", group + "42}]}]",
       "SingboxOutboundGroup(tag: s, type: ProxyType.selector, selected: p, items: [SingboxOutboundGroupItem(tag: p, "
       "type: "
       "ProxyType.direct, urlTestDelay: 42)])"},
      {"a delay past 64 bits", group + "1e30}]}]", "error: \"url-test-delay\" is out of range: 1e+30"},
      {"an unsigned delay past 64 bits", group + "18446744073709551615}]}]",
       "error: \"url-test-delay\" is out of range: 18446744073709551615"},
      {"nesting past the limit", nestedJson(65), "error: group message nested too deeply: [[[[…"},
      {"deep inside a group", group + "0, \"x\":" + nestedJson(100'000) + "}]}]",
       "error: group message nested too deeply: [{\"tag\"…"},
  };
  for (const auto& c : cases) ASSERT_EQ(fake_post_groups(c.message.c_str()), 1) << c.label;
  // A groups stream has no initial value, so results line up with the cases without the shift
  // needed for statuses.
  ASSERT_TRUE(testing_support::processUntil([&] { return seen.items.size() == std::size(cases); }));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].label);
    expectReceived(seen.items[i], cases[i]);
  }
}
