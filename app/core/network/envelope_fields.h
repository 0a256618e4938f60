#pragma once

#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

namespace app::envelope_fields {

// The text form of a member that is present and not null.
std::optional<QString> text(const nlohmann::json& object, const char* key);

// The first member present and not null among the code names ("code",
// "error_code", "errorCode", "err_code", "errCode", "status").
const nlohmann::json* firstCode(const nlohmann::json& object);

// An integer, or a text that reads as one.
std::optional<int> asInteger(const nlohmann::json& value);

}  // namespace app::envelope_fields
