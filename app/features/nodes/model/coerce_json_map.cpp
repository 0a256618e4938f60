/*
 * Passes a JSON object on as a copy; arrays, scalars and null give none.
 */
#include "app/features/nodes/model/coerce_json_map.h"

namespace app {

std::optional<nlohmann::json> coerceJsonMap(const nlohmann::json& value) {
  if (value.is_object()) return value;
  return std::nullopt;
}

}  // namespace app
