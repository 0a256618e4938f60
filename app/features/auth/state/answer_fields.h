#pragma once

#include <QtGlobal>
#include <nlohmann/json.hpp>
#include <optional>

#include "app/core/network/json_fields.h"

namespace app {

// The account answers' own rules, on the app's shared field readers.

// An integer unchanged; a text that reads as an integer; anything else
// (a real number too) gives none.
inline std::optional<qint64> _asInt(const nlohmann::json& value) {
  const auto n = json_fields::integer(value);
  return n ? std::optional<qint64>(*n) : std::nullopt;
}

// A non-empty text that decodes to a JSON object; anything else gives none.
inline std::optional<nlohmann::json> _tryParseJsonMap(const nlohmann::json& value) {
  if (!value.is_string()) return std::nullopt;
  return json_fields::decodedAs(value, nlohmann::json::value_t::object);
}

// An answer's data as an object: the object itself, or the object a text
// holds; anything else gives an empty object.
inline nlohmann::json answerObject(const std::optional<nlohmann::json>& data) {
  if (!data) return nlohmann::json::object();
  return json_fields::decodedAs(*data, nlohmann::json::value_t::object).value_or(nlohmann::json::object());
}

// _asInt of a member.
inline std::optional<qint64> intMember(const nlohmann::json& object, const char* key) {
  const auto* m = json_fields::member(object, key);
  return m ? _asInt(*m) : std::nullopt;
}

}  // namespace app
