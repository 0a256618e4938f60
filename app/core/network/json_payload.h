#pragma once

#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

namespace app {

// Answers may carry a list or an object either as JSON or as the JSON text
// of it; anything else counts as no data.
std::optional<nlohmann::json> payloadObject(const std::optional<nlohmann::json>& data);
std::optional<nlohmann::json> payloadList(const std::optional<nlohmann::json>& data);

// The text form of a member ("" when missing or null; numbers as decimals).
QString jsonText(const nlohmann::json& object, const char* key);

}  // namespace app
