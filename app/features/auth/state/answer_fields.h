#pragma once

#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

namespace app {

// Reading the account answers leniently.

// An integer unchanged; a text that reads as an integer; anything else
// (a real number too) gives none.
std::optional<qint64> _asInt(const nlohmann::json& value);
// A non-empty text that decodes to a JSON object; anything else gives none.
std::optional<nlohmann::json> _tryParseJsonMap(const nlohmann::json& value);
// An answer's data as an object: the object itself, or the object a text
// holds; anything else gives an empty object.
nlohmann::json answerObject(const std::optional<nlohmann::json>& data);
// The member when it is an object, else an empty object.
nlohmann::json objectMember(const nlohmann::json& object, const char* key);
// The text form of a member that is present and not null.
std::optional<QString> textMember(const nlohmann::json& object, const char* key);
// _asInt of a member.
std::optional<qint64> intMember(const nlohmann::json& object, const char* key);

}  // namespace app
