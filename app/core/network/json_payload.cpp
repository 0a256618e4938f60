#include "app/core/network/json_payload.h"

#include "app/core/network/envelope_fields.h"
#include "runtime/json_reader.h"

namespace app {

namespace {
std::optional<nlohmann::json> decodedAs(const std::optional<nlohmann::json>& data, nlohmann::json::value_t kind) {
  if (!data) return std::nullopt;
  if (data->type() == kind) return *data;
  if (!data->is_string()) return std::nullopt;
  const auto& text = data->get_ref<const std::string&>();
  if (text.empty()) return std::nullopt;
  auto decoded = rt::json_reader::parseOrDiscarded(text);
  if (decoded.is_discarded() || decoded.type() != kind) return std::nullopt;
  return decoded;
}
}  // namespace

std::optional<nlohmann::json> payloadObject(const std::optional<nlohmann::json>& data) {
  return decodedAs(data, nlohmann::json::value_t::object);
}

std::optional<nlohmann::json> payloadList(const std::optional<nlohmann::json>& data) {
  return decodedAs(data, nlohmann::json::value_t::array);
}

QString jsonText(const nlohmann::json& object, const char* key) {
  if (!object.is_object()) return {};
  return envelope_fields::text(object, key).value_or(QString());
}

}  // namespace app
