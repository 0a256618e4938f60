/*
 * Runs the preferences decoder over malformed, oversized and deeply nested JSON and checks which
 * files decode and which message the others give.
 */
#include <gtest/gtest.h>

#include "proxy_core/core/preferences/json_file_preferences.h"
#include "support/hostile_input.h"

using proxy_core::JsonFilePreferences;
using testing_support::nestedJson;

TEST(HostilePreferencesFile, DecodesOnlyFilesOfTheFiveKindsWithinTheNestingLimit) {
  // The outer object counts as one level: 63 brackets inside it make 64 and pass the depth check,
  // 64 make 65 and do not. The integer 18446744073709551615 parses but is refused as a value,
  // while 1e999 already fails the parse.
  const struct {
    const char* label;
    std::string content;
    std::optional<const char*> error;  // none: it decodes
  } cases[] = {
      {"a plain file", R"({"a": 1, "b": ["x"], "c": 1.5, "d": true, "e": "t"})", std::nullopt},
      {"a list of texts at the limit", R"({"a": )" + nestedJson(63, '[', true, "\"x\"") + "}",
       "unsupported value under [a]"},
      {"nesting past the limit", R"({"a": )" + nestedJson(64) + "}", "nested too deeply"},
      {"a million brackets", nestedJson(1'000'000), "nested too deeply"},
      {"left open", nestedJson(200'000, '{', false), "nested too deeply"},
      {"an integer past 64 bits", R"({"a": 18446744073709551615})", "unsupported value under [a]"},
      {"a number past a double", R"({"a": 1e999})", "not valid JSON"},
      {"truncated", R"({"a": "x)", "not valid JSON"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    QString error;
    // A refusal shows in two ways, an empty result and a text in error, and the two must agree.
    const auto values = JsonFilePreferences::decode(QByteArray::fromStdString(c.content), &error);
    EXPECT_EQ(values.has_value(), !c.error.has_value());
    if (c.error) EXPECT_EQ(error.toStdString(), *c.error);
  }
}
