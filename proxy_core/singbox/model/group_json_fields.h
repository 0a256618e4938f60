#pragma once

#include <QString>
#include <nlohmann/json.hpp>

#include "runtime/error_text.h"

namespace proxy_core::group_json {

// A key of a group message that must hold a text.
inline QString requiredText(const nlohmann::json& object, const char* key) {
  const auto it = object.find(key);
  if (it == object.end() || !it->is_string())
    throw rt::Error(QStringLiteral("\"%1\" must be a text").arg(QLatin1String(key)));
  return QString::fromStdString(it->get<std::string>());
}

}  // namespace proxy_core::group_json
