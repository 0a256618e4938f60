/*
 * Reads server answers leniently: a value of the wrong kind gives none or an empty object instead
 * of an exception. Callers can therefore unwrap an answer with answerObject, go down with
 * objectMember and read single fields without checking each level.
 */
#include "app/features/auth/state/answer_fields.h"

#include "app/core/network/envelope_fields.h"
#include "runtime/json_reader.h"

namespace app {

// 7 and "7" both give 7, while 7.0, "7.5" and true give none.
std::optional<qint64> _asInt(const nlohmann::json& value) {
  if (value.is_number_integer()) return value.get<qint64>();
  if (value.is_string()) {
    bool ok = false;
    const qint64 n = QString::fromStdString(value.get<std::string>()).toLongLong(&ok);
    if (ok) return n;
  }
  return std::nullopt;
}

std::optional<nlohmann::json> _tryParseJsonMap(const nlohmann::json& value) {
  if (!value.is_string()) return std::nullopt;
  const auto& text = value.get_ref<const std::string&>();
  if (text.empty()) return std::nullopt;
  auto decoded = rt::json_reader::parseOrDiscarded(text);
  if (decoded.is_discarded() || !decoded.is_object()) return std::nullopt;
  return decoded;
}

// Data sent as the text {"token":"a"} reads the same as the object itself. Absent data, a JSON
// null or a list ends as an empty object.
nlohmann::json answerObject(const std::optional<nlohmann::json>& data) {
  if (data && data->is_object()) return *data;
  if (data) {
    if (auto decoded = _tryParseJsonMap(*data)) return *decoded;
  }
  return nlohmann::json::object();
}

// An absent, null or non-object member becomes an empty object, so later lookups in it simply find
// nothing.
nlohmann::json objectMember(const nlohmann::json& object, const char* key) {
  const auto it = object.find(key);
  return it != object.end() && it->is_object() ? *it : nlohmann::json::object();
}

std::optional<QString> textMember(const nlohmann::json& object, const char* key) {
  return envelope_fields::text(object, key);
}

std::optional<qint64> intMember(const nlohmann::json& object, const char* key) {
  const auto it = object.find(key);
  return it == object.end() ? std::nullopt : _asInt(*it);
}

}  // namespace app
