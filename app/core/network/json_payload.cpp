/*
 * Unwraps an answer's optional data into an object or a list by way of json_fields, so that absent
 * data, undecodable text and the wrong kind all come out as nullopt.
 */
#include "app/core/network/json_payload.h"

#include "app/core/network/json_fields.h"

namespace app {

namespace {
std::optional<nlohmann::json> decodedAs(const std::optional<nlohmann::json>& data, nlohmann::json::value_t kind) {
  if (!data) return std::nullopt;
  return json_fields::decodedAs(*data, kind);
}
}  // namespace

std::optional<nlohmann::json> payloadObject(const std::optional<nlohmann::json>& data) {
  return decodedAs(data, nlohmann::json::value_t::object);
}

std::optional<nlohmann::json> payloadList(const std::optional<nlohmann::json>& data) {
  return decodedAs(data, nlohmann::json::value_t::array);
}

QString jsonText(const nlohmann::json& object, const char* key) {
  // The empty result does not tell a missing member from an empty text; use json_fields::text
  // where that matters.
  return json_fields::text(object, key).value_or(QString());
}

}  // namespace app
