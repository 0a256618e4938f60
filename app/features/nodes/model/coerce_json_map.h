#pragma once

#include <nlohmann/json.hpp>
#include <optional>

namespace app {

// A JSON object as a map with text keys, or none for anything else. (JSON
// objects always have text keys; values decoded elsewhere may not.)
std::optional<nlohmann::json> coerceJsonMap(const nlohmann::json& value);

}  // namespace app
