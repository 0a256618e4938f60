/*
 * Checks that the JSON reader keeps its limits on large and broken input. Nesting is measured on
 * the raw text and refused before parsing, with 64 levels as the default limit. Syntax errors,
 * excerpts and dumps have to stay short however long the input is.
 */
#include <gtest/gtest.h>

#include "runtime/json_reader.h"
#include "support/hostile_input.h"

namespace reader = rt::json_reader;
using nlohmann::json;
using testing_support::nestedJson;

TEST(JsonReader, ReadsToTheLimitAndRefusesBeyondIt) {
  // Only depth is judged here, so some rows are not valid JSON. Leading closers must not push the
  // depth below zero, where an unsigned count would wrap to a huge one. In the last row the
  // escaped backslash ends the text, so the 100 brackets after it count and come on top of the
  // outer one.
  const struct {
    const char* label;
    std::string text;
    bool tooDeep;
  } cases[] = {
      {"lists at the limit", nestedJson(64), false},
      {"objects at the limit", nestedJson(64, '{'), false},
      {"lists past the limit", nestedJson(65), true},
      {"objects past the limit", nestedJson(65, '{'), true},
      {"a million brackets", nestedJson(1'000'000), true},
      {"left open", nestedJson(100'000, '[', false), true},
      {"closers first", std::string(10'000, ']') + "[0]", false},
      {"wide, not deep",
       [] {
         // Each inner list closes before the next opens, so the depth never passes 2.
         std::string wide = "[";
         for (int i = 0; i < 50'000; ++i) wide += "[],";
         return wide + "0]";
       }(),
       false},
      // Brackets inside texts, with escaped quotes, are no nesting.
      {"brackets in a text", "[\"" + std::string(1'000, '[') + "\"]", false},
      {"an escaped quote keeps the text open", "[\"\\\"" + std::string(1'000, '{') + "\"]", false},
      {"an escaped backslash closes it", "[\"\\\\\"" + nestedJson(100) + "]", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(reader::nestsDeeperThan(c.text), c.tooDeep);
    if (c.tooDeep) {
      // The depth error wins even where the text is also malformed, as in the row left open.
      EXPECT_THROW(reader::parse(c.text), reader::TooDeep);
      EXPECT_FALSE(reader::tryParse(c.text).has_value());
    }
  }
  const json at = reader::parse(nestedJson(64));
  EXPECT_FALSE(reader::nestsDeeperThan(at));
  // The value is exactly 64 levels deep, so it passes the default limit and fails at 63.
  EXPECT_TRUE(reader::nestsDeeperThan(at, 63));
  // Ordered JSON keeps the order of the text; the default type sorts its keys and would give a.
  EXPECT_EQ(reader::parse<nlohmann::ordered_json>(R"({"b":1,"a":2})").begin().key(), "b");
}

TEST(JsonReader, SyntaxErrorsNameTheBytePositionAndEchoNothing) {
  const std::string secret(10'000, 'x');
  // An unterminated text, junk after a number, a cut-off literal and a number too large for a
  // double.
  for (const std::string& text :
       {"{\"a\": \"" + secret, "[1, 2" + secret, std::string("nul"), "[1" + std::string(10'000, '0') + "e999]"}) {
    try {
      reader::parse(text);
      ADD_FAILURE() << "no error";
    } catch (const reader::TooDeep&) {
      // Caught ahead of rt::Error so that a depth refusal cannot pass for a syntax error.
      ADD_FAILURE() << "not a depth error";
    } catch (const rt::Error& e) {
      EXPECT_TRUE(e.message().startsWith(QStringLiteral("invalid JSON"))) << e.message().toStdString();
      // Leaves room for the prefix and a position, but not for the 10,000 characters of input.
      EXPECT_LT(e.message().size(), 40);
    }
    EXPECT_FALSE(reader::tryParse(text).has_value());
  }
}

TEST(JsonReader, ExcerptsAreShortPrefixes) {
  EXPECT_EQ(reader::excerpt("short"), QStringLiteral("short"));
  EXPECT_EQ(reader::excerpt(std::string(64, 'a')), QString(64, QLatin1Char('a')));
  // A text of exactly 64 characters stays whole; the 65th is replaced by the ellipsis.
  EXPECT_EQ(reader::excerpt(std::string(65, 'a')), QString(64, QLatin1Char('a')) + QStringLiteral("…"));
  EXPECT_EQ(reader::excerpt(std::string(1'000'000, '['), 10), QString(10, QLatin1Char('[')) + QStringLiteral("…"));
  // Characters, not bytes; a cut never splits a character.
  const std::string chinese = QStringLiteral("节点").repeated(40).toStdString();
  EXPECT_EQ(reader::excerpt(chinese, 3), QStringLiteral("节点节…"));
  // The limit counts UTF-16 units and each emoji takes two. Three units would split the second
  // one, so only the first is kept.
  EXPECT_EQ(reader::excerpt(QStringLiteral("😀😀").toStdString(), 3), QStringLiteral("😀…"));
  // Bytes that are not valid UTF-8 become replacement characters, one for each byte here.
  EXPECT_EQ(reader::excerpt(std::string("\xff\xfe")), QStringLiteral("\uFFFD\uFFFD"));
}

TEST(JsonReader, ShortDumpsOfBuiltValues) {
  json deep = json::array();
  json* inner = &deep;
  // Starts at 1 because the outer list is already the first level. The pointer moves into each new
  // list, and no list gets a second element, so nothing it points to is moved.
  for (int i = 1; i < 100'000; ++i) inner = &inner->emplace_back(json::array());
  EXPECT_TRUE(reader::nestsDeeperThan(deep));
  // Dumping descends level by level, so the depth is checked first and a fixed text is returned.
  EXPECT_EQ(reader::shortDump(deep), QStringLiteral("(nested too deeply)"));
  EXPECT_EQ(reader::shortDump(json{{"a", 1}}), QStringLiteral(R"({"a":1})"));
  // 200 characters of the dump plus the one-character ellipsis.
  EXPECT_EQ(reader::shortDump(json(std::string(1'000, 'z'))).size(), 201);
}
