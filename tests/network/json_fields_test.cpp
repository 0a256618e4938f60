/*
 * Pins down how loosely typed JSON values are read as integers, response codes, truncated numbers,
 * texts and JSON wrapped in a text. The number readers return an empty optional for a value they
 * cannot use, except that code() marks a whole number too large for an int with a value of its
 * own. One table runs each input through all three number readers; the second test looks up and
 * decodes members of one small object.
 */
#include <gtest/gtest.h>

#include "app/core/network/json_fields.h"

namespace fields = app::json_fields;
using nlohmann::json;

namespace {

TEST(JsonFieldsTest, IntegersCodesAndWholeNumbers) {
  // Digit texts count for integer() and code() but not for truncated(). Reals are the other way
  // round: 1.9 gives 1 from truncated() and nothing from the other two, and even 200.0 is no
  // integer.
  struct Case {
    const char* name;
    json value;
    std::optional<std::int64_t> integer;
    // 2^40 fits 64 bits but not an int, so integer() returns it while code() returns
    // kCodeOutOfRange. That keeps a code that is too large apart from no code at all.
    std::optional<int> code;
    std::optional<std::int64_t> truncated;
  } cases[] = {
      {"integer", json(7), 7, 7, 7},
      {"negative", json(-3), -3, -3, -3},
      {"digit text with blanks and sign", json(" +12 "), 12, 12, std::nullopt},
      {"real", json(1.9), std::nullopt, std::nullopt, 1},
      {"whole real", json(200.0), std::nullopt, std::nullopt, 200},
      {"decimal text", json("1.5"), std::nullopt, std::nullopt, std::nullopt},
      {"letters", json("abc"), std::nullopt, std::nullopt, std::nullopt},
      {"empty text", json(""), std::nullopt, std::nullopt, std::nullopt},
      {"null", json(nullptr), std::nullopt, std::nullopt, std::nullopt},
      {"beyond int", json(std::int64_t{1} << 40), std::int64_t{1} << 40, fields::kCodeOutOfRange,
       std::int64_t{1} << 40},
      // Wrapping these to a signed number could make a failure look like another code.
      {"beyond 64 bits", json(std::uint64_t{18446744073709551615u}), std::nullopt, fields::kCodeOutOfRange,
       std::nullopt},
      {"digit text beyond 64 bits", json("99999999999999999999"), std::nullopt, fields::kCodeOutOfRange, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fields::integer(c.value), c.integer) << c.name;
    EXPECT_EQ(fields::code(c.value), c.code) << c.name;
    EXPECT_EQ(fields::truncated(c.value), c.truncated) << c.name;
  }
}

TEST(JsonFieldsTest, MembersTextsAndDecodedTexts) {
  const json o = {{"a", nullptr}, {"b", 5}, {"c", "x"}, {"list", "[1,2]"}, {"obj", R"({"k":1})"}};
  EXPECT_EQ(fields::member(o, "a"), nullptr) << "null counts as missing";
  // "a" is null and is skipped. The result points into o itself, so it is valid only as long as o
  // is.
  EXPECT_EQ(fields::first(o, {"a", "b"}), &o["b"]);
  EXPECT_EQ(fields::text(o, "b"), "5");
  EXPECT_EQ(fields::text(o, "c"), "x");
  EXPECT_EQ(fields::text(o, "missing"), std::nullopt);
  EXPECT_EQ(fields::member(json::array(), "a"), nullptr);

  EXPECT_EQ(fields::decodedIfText(o["list"]), json::array({1, 2}));
  EXPECT_EQ(fields::decodedIfText(json("not json")), json("not json"));
  EXPECT_EQ(fields::decodedAs(o["obj"], json::value_t::object), json({{"k", 1}}));
  // The text decodes, but to a list where an object was asked for, so nothing comes back.
  EXPECT_EQ(fields::decodedAs(o["list"], json::value_t::object), std::nullopt);
  EXPECT_EQ(fields::decodedAs(json(""), json::value_t::array), std::nullopt);
  // "c" holds a text; the caller gets an empty object instead and can look up members in it
  // without a check.
  EXPECT_EQ(fields::objectMember(o, "c"), json::object());
}

}  // namespace
