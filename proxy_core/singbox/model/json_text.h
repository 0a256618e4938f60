#pragma once

#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

namespace proxy_core::json_text {

// Texts into JSON values (an absent text is null) and into text forms.
inline nlohmann::ordered_json toJson(const QString& s) { return s.toStdString(); }
inline nlohmann::ordered_json toJson(const std::optional<QString>& s) {
  return s ? nlohmann::ordered_json(s->toStdString()) : nlohmann::ordered_json(nullptr);
}
inline QString orNull(const std::optional<QString>& s) { return s ? *s : QStringLiteral("null"); }
inline QString boolText(bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); }

}  // namespace proxy_core::json_text
