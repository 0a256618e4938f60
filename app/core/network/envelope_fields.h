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

// The code given to an integer code that does not fit in an int: casting
// it could turn a failure into 0, a success.
inline constexpr int kCodeOutOfRange = -1;

// An integer, or a text that reads as one (kCodeOutOfRange when it is
// beyond the range of an int).
std::optional<int> asInteger(const nlohmann::json& value);

}  // namespace app::envelope_fields
