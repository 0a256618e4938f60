// The preferences file, as a damaged or hostile file on disk would read.
// What decodes must encode and decode to the same values again.
#include "fuzz/driver/fuzz_target.h"
#include "proxy_core/core/preferences/json_file_preferences.h"

namespace fuzz {

namespace {

std::uint64_t run(const std::string& input) {
  using proxy_core::JsonFilePreferences;
  QString error;
  const auto values = JsonFilePreferences::decode(QByteArray::fromStdString(input), &error);
  if (!values) return errorOutcome(error.toStdString());
  const auto again = JsonFilePreferences::decode(JsonFilePreferences::encode(*values), &error);
  if (!again) fail("stored values do not read back: " + error.toStdString());
  if (*again != *values) fail("stored values read back changed");
  std::string kinds = "values";
  for (const auto& [key, value] : *values) kinds += std::to_string(value.typeId()) + ",";
  return outcome(kinds.substr(0, 40));
}

}  // namespace

Target target() {
  return {"preferences_file",
          {"{\"", "\":", "\"auth_token\":", "\"preferences_version\":", "[\"a\"]", "[\"a\",1]", "true", "1.5", "{}",
           "\"silent_start\":false", "\"sing-box-rules\":\"[]\""},
          {{"[", "]"}, {"{\"a\":", "}"}},
          run};
}

}  // namespace fuzz
