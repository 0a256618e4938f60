#include "app/core/network/log_masking.h"

namespace app::log_masking {

namespace {

std::string dump(const nlohmann::json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

const std::set<std::string>& requestSecrets() {
  static const std::set<std::string> names{"pwd", "token", "code"};
  return names;
}

const std::set<std::string>& answerSecrets() {
  static const std::set<std::string> names{"token", "wg_key", "qn_sk", "qn_ak"};
  return names;
}

nlohmann::json masked(const nlohmann::json& value, const std::set<std::string>& names) {
  if (value.is_object()) {
    nlohmann::json out = nlohmann::json::object();
    for (auto it = value.begin(); it != value.end(); ++it)
      out[it.key()] = names.contains(it.key()) ? nlohmann::json(kMask) : masked(it.value(), names);
    return out;
  }
  if (value.is_array()) {
    nlohmann::json out = nlohmann::json::array();
    for (const auto& item : value) out.push_back(masked(item, names));
    return out;
  }
  if (value.is_string()) {
    // A JSON text inside a member (answers that carry their data as text).
    const auto& text = value.get_ref<const std::string&>();
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first != std::string::npos && (text[first] == '{' || text[first] == '[')) {
      auto inner = nlohmann::json::parse(text, nullptr, false);
      if (!inner.is_discarded()) return dump(masked(inner, names));
    }
  }
  return value;
}

bool isSecretHeader(const QString& name) {
  return name.compare(QLatin1String("Authorization"), Qt::CaseInsensitive) == 0 ||
         name.compare(QLatin1String("X-App-Key"), Qt::CaseInsensitive) == 0 ||
         name.compare(QLatin1String("X-App-Sg"), Qt::CaseInsensitive) == 0;
}

QString bodyText(const nlohmann::json& value, const std::set<std::string>& names) {
  const auto m = masked(value, names);
  if (m.is_string()) return QString::fromStdString(m.get<std::string>());
  return QString::fromStdString(dump(m));
}

QString bodyText(const RequestBody& body) {
  if (const auto* json = std::get_if<nlohmann::json>(&body)) return bodyText(*json, requestSecrets());
  if (const auto* form = std::get_if<FormData>(&body)) {
    nlohmann::json fields = nlohmann::json::object();
    for (const auto& [name, value] : form->fields) fields[name.toStdString()] = value.toStdString();
    QString text = bodyText(fields, requestSecrets());
    for (const auto& file : form->files) text += QStringLiteral(" [file %1]").arg(file.first);
    return text;
  }
  return {};
}

}  // namespace app::log_masking
