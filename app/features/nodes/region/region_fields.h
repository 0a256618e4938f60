#pragma once

#include <QString>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

// How region records read their loosely typed members.
namespace app::region_fields {

// The text form of a member; none when missing or null.
std::optional<QString> text(const nlohmann::json& object, const char* key);
// The first of two keys that is present and not null.
const nlohmann::json* either(const nlohmann::json& object, const char* key, const char* alternative);
// An integer, or a text that reads as one; none otherwise.
std::optional<std::int64_t> integer(const nlohmann::json& value);
// A list of integers or integer texts (unreadable ones count as -1);
// negatives dropped; anything but a list gives the empty list.
std::vector<int> groups(const nlohmann::json* value);

}  // namespace app::region_fields
