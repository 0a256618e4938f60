/*
 * Builds loggable copies of bodies in which the values of named members are replaced. masked walks
 * objects and lists recursively and also opens strings that hold JSON, while the bodyText
 * overloads choose the name set for requests and turn the result into text. The input is never
 * changed. Names match exactly, including case, at every level.
 */
#include "app/core/network/log_masking.h"

#include "runtime/json_reader.h"

namespace app::log_masking {

namespace {

std::string dump(const nlohmann::json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

const std::set<std::string>& requestSecrets() {
  // "code" is masked in requests only; in answers it stays readable.
  static const std::set<std::string> names{"pwd", "token", "code"};
  return names;
}

const std::set<std::string>& answerSecrets() {
  static const std::set<std::string> names{"token", "wg_key", "qn_sk", "qn_ak"};
  return names;
}

namespace {

// What stands in the log for a value or text nested deeper than the limit.
nlohmann::json tooDeep(std::string_view text) {
  return (QStringLiteral("nested too deeply: ") + rt::json_reader::excerpt(text)).toStdString();
}

// Bounded like the reader: a value built deeper never reaches the log whole.
nlohmann::json maskedAt(const nlohmann::json& value, const std::set<std::string>& names, int depth) {
  if (value.is_object() || value.is_array()) {
    // Cuts the recursion off so that a very deep value cannot exhaust the stack; scalars at the
    // limit still pass.
    if (depth >= rt::json_reader::kMaxDepth) return "(nested too deeply)";
  }
  if (value.is_object()) {
    nlohmann::json out = nlohmann::json::object();
    // A match replaces the whole value, even an object or a list, without looking inside.
    for (auto it = value.begin(); it != value.end(); ++it)
      out[it.key()] = names.contains(it.key()) ? nlohmann::json(kMask) : maskedAt(it.value(), names, depth + 1);
    return out;
  }
  if (value.is_array()) {
    nlohmann::json out = nlohmann::json::array();
    for (const auto& item : value) out.push_back(maskedAt(item, names, depth + 1));
    return out;
  }
  if (value.is_string()) {
    // A JSON text inside a member (answers that carry their data as text).
    const auto& text = value.get_ref<const std::string&>();
    // Only texts that begin like an object or a list are parsed. With the answer names, a member
    // data holding the text {"token":"a"} becomes the text {"token":"***"}: it is masked, then
    // dumped again so that it stays a string. Text that fails to parse is kept as it stands.
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first != std::string::npos && (text[first] == '{' || text[first] == '[')) {
      // Depth is checked on the raw text, before any parsing builds the nested value.
      if (rt::json_reader::nestsDeeperThan(text)) return tooDeep(text);
      if (auto inner = rt::json_reader::tryParse(text)) return dump(maskedAt(*inner, names, 0));
    }
  }
  return value;
}

}  // namespace

nlohmann::json masked(const nlohmann::json& value, const std::set<std::string>& names) {
  return maskedAt(value, names, 0);
}

bool isSecretHeader(const QString& name) {
  return name.compare(QLatin1String("Authorization"), Qt::CaseInsensitive) == 0 ||
         name.compare(QLatin1String("X-App-Key"), Qt::CaseInsensitive) == 0 ||
         name.compare(QLatin1String("X-App-Sg"), Qt::CaseInsensitive) == 0;
}

QString bodyText(const nlohmann::json& value, const std::set<std::string>& names) {
  const auto m = masked(value, names);
  // A string is printed without the quotes and escapes that dump would add.
  if (m.is_string()) return QString::fromStdString(m.get<std::string>());
  return QString::fromStdString(dump(m));
}

QString bodyText(const RequestBody& body) {
  if (const auto* json = std::get_if<nlohmann::json>(&body)) return bodyText(*json, requestSecrets());
  if (const auto* form = std::get_if<FormData>(&body)) {
    nlohmann::json fields = nlohmann::json::object();
    // Fields become an object so that the same masking applies; for a repeated name the last value
    // shows.
    for (const auto& [name, value] : form->fields) fields[name.toStdString()] = value.toStdString();
    QString text = bodyText(fields, requestSecrets());
    // Files appear by field name only, never with their content.
    for (const auto& file : form->files) text += QStringLiteral(" [file %1]").arg(file.first);
    return text;
  }
  return {};
}

}  // namespace app::log_masking
