/*
 * Turns a JSON payload into text, replacing invalid UTF-8 where dump() would by default throw.
 */
#include "app/core/network/api_response.h"

namespace app {

QString apiPayloadText(const nlohmann::json& value) {
  if (value.is_string()) return QString::fromStdString(value.get<std::string>());
  return QString::fromStdString(value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

}  // namespace app
