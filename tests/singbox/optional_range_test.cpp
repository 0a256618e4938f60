/*
 * Pins the text form of a range in which either end may be absent: how format writes it, and which
 * texts parse takes or refuses.
 */
#include <gtest/gtest.h>

#include "proxy_core/utils/optional_range.h"
#include "runtime/error_text.h"

using proxy_core::OptionalRange;

TEST(OptionalRangeTest, FormatsPresentEndsJoinedByHyphen) {
  EXPECT_EQ(OptionalRange({10, 30}).format(), "10-30");
  EXPECT_EQ(OptionalRange({10, std::nullopt}).format(), "10");
  // A lone end is written without a hyphen, so the text does not say which end it was: a maximum
  // of 30 gives "30", which parse would read as a minimum.
  EXPECT_EQ(OptionalRange({std::nullopt, 30}).format(), "30");
  EXPECT_EQ(OptionalRange({}).format(), "");
  EXPECT_EQ(OptionalRange({10, std::nullopt}).toString(), "OptionalRange(min: 10, max: null)");
}

TEST(OptionalRangeTest, ParsesTexts) {
  struct Case {
    const char* text;
    bool allowEmpty;
    OptionalRange expected;
  };
  const Case cases[] = {
      {"1-3", false, {1, 3}},
      {"8", false, {8, std::nullopt}},
      {"30-10", false, {30, 10}},  // no order enforced
      {"", true, {}},
      {"9223372036854775807", false, {INT64_MAX, std::nullopt}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(OptionalRange::parse(c.text, c.allowEmpty), c.expected);
  }
  EXPECT_EQ(OptionalRange::parse("8").format(), "8");
  EXPECT_EQ(OptionalRange::parse("", true).format(), "");
}

TEST(OptionalRangeTest, RejectsMalformedTexts) {
  try {
    OptionalRange::parse("1-2-3");
    FAIL() << "no exception";
  } catch (const rt::Error& e) {
    EXPECT_EQ(e.message(), "Invalid range: 1-2-3");
  }
  // "-5" splits into an empty part and 5; the empty part is no number.
  for (const char* text : {"", "-5", "a", "1-", "1-x", " 1", "0x10", "99999999999999999999"}) {
    SCOPED_TRACE(text);
    // The second argument is left out, and so "" is refused here. The long run of nines does not
    // fit 64 bits and is refused too, not clamped.
    EXPECT_THROW(OptionalRange::parse(text), rt::Error);
  }
  // Allowing empty covers only a wholly empty text: "-" splits into two empty parts, and neither
  // is a number.
  EXPECT_THROW(OptionalRange::parse("-", true), rt::Error);
}
