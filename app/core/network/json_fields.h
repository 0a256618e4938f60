#pragma once

#include <QString>
#include <cstdint>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>

// How the app reads the loosely typed members of the server's answers. Every
// reader of outside JSON uses these, so one member reads one way everywhere.
namespace app::json_fields {

// The text form of a value: a text as it stands, anything else as compact JSON.
QString textOf(const nlohmann::json& value);

// The member when present and not null; the first such of several keys.
const nlohmann::json* member(const nlohmann::json& object, const char* key);
const nlohmann::json* first(const nlohmann::json& object, std::initializer_list<const char*> keys);

// The text form of a member that is present and not null.
std::optional<QString> text(const nlohmann::json& object, const char* key);

// A decimal integer text (optional sign, surrounding blanks allowed) that
// fits in 64 bits; none otherwise.
std::optional<std::int64_t> parseInteger(const QString& text);

// An integer within 64 bits, or a text that reads as one; anything else (a
// real number too) gives none.
std::optional<std::int64_t> integer(const nlohmann::json& value);
std::optional<std::int64_t> integerMember(const nlohmann::json& object, const char* key);

// A number as a whole number: integers as they are, reals truncated toward
// zero, but only when finite and within 64 bits; none otherwise.
std::optional<std::int64_t> truncated(const nlohmann::json& value);

// The code given to an integer code that does not fit in an int: casting it
// could turn a failure into 0, a success.
inline constexpr int kCodeOutOfRange = -1;

// An answer code: an integer, or a text that reads as one; kCodeOutOfRange
// when it is beyond the range of an int; none for anything else.
std::optional<int> code(const nlohmann::json& value);

// A value that arrived as the JSON text of itself, decoded; any other value
// (a text that is not JSON too) as it stands.
nlohmann::json decodedIfText(const nlohmann::json& value);

// The value as JSON of this kind, decoding a non-empty text that holds it;
// none otherwise.
std::optional<nlohmann::json> decodedAs(const nlohmann::json& value, nlohmann::json::value_t kind);

// The member when it is an object, else an empty object.
nlohmann::json objectMember(const nlohmann::json& object, const char* key);

// A usable port (1 to 65535).
inline bool isPort(std::int64_t n) { return n >= 1 && n <= 65535; }

}  // namespace app::json_fields
