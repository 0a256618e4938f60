/*
 * Reads loosely typed members of region records: lookups treat null like a missing key, and
 * numbers may also arrive as texts.
 */
#include "app/features/nodes/region/region_fields.h"

#include "app/features/nodes/model/json_number.h"

namespace app::region_fields {

std::optional<QString> text(const nlohmann::json& object, const char* key) {
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) return std::nullopt;
  return json_number::textOf(*it);
}

const nlohmann::json* either(const nlohmann::json& object, const char* key, const char* alternative) {
  for (const char* k : {key, alternative}) {
    auto it = object.find(k);
    // The pointer refers into the object, so it must not be used after the object is changed or
    // destroyed.
    if (it != object.end() && !it->is_null()) return &*it;
  }
  return nullptr;
}

std::optional<std::int64_t> integer(const nlohmann::json& value) {
  // A number with a fraction part in its notation, such as 2.0, is not an integer to the JSON
  // library and gives none.
  if (value.is_number_integer()) return json_number::truncated(value);
  if (value.is_string()) return json_number::parseInteger(QString::fromStdString(value.get<std::string>()));
  return std::nullopt;
}

std::vector<int> groups(const nlohmann::json* value) {
  std::vector<int> out;
  if (!value || !value->is_array()) return out;
  for (const auto& item : *value) {
    // The -1 sends unreadable items through the same test that drops negatives.
    const auto n = integer(item).value_or(-1);
    if (n >= 0 && n <= INT32_MAX) out.push_back(static_cast<int>(n));
  }
  return out;
}

}  // namespace app::region_fields
