#pragma once

#include <QString>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>

namespace app::json_number {

// The text form of a JSON value as the server's records read it: a text as
// it stands, anything else as compact JSON.
QString textOf(const nlohmann::json& value);

// A decimal integer text (optional sign, surrounding blanks allowed) that
// fits in 64 bits; none otherwise.
std::optional<std::int64_t> parseInteger(const QString& text);

// A JSON number as a whole number: integers as they are, decimals truncated
// toward zero, but only when finite and within 64 bits; none otherwise.
std::optional<std::int64_t> truncated(const nlohmann::json& value);

// A usable port (1 to 65535).
inline bool isPort(std::int64_t n) { return n >= 1 && n <= 65535; }

}  // namespace app::json_number
