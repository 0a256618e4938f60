#include "app/core/network/envelope_fields.h"

namespace app::envelope_fields {

std::optional<QString> text(const nlohmann::json& object, const char* key) {
  const auto it = object.find(key);
  if (it == object.end() || it->is_null()) return std::nullopt;
  if (it->is_string()) return QString::fromStdString(it->get<std::string>());
  return QString::fromStdString(it->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

const nlohmann::json* firstCode(const nlohmann::json& object) {
  for (const char* key : {"code", "error_code", "errorCode", "err_code", "errCode", "status"}) {
    const auto it = object.find(key);
    if (it != object.end() && !it->is_null()) return &*it;
  }
  return nullptr;
}

std::optional<int> asInteger(const nlohmann::json& value) {
  if (value.is_number_integer()) return static_cast<int>(value.get<std::int64_t>());
  if (value.is_string()) {
    bool ok = false;
    const int n = QString::fromStdString(value.get<std::string>()).trimmed().toInt(&ok);
    if (ok) return n;
  }
  return std::nullopt;
}

}  // namespace app::envelope_fields
