#pragma once

#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

namespace app {

// Text forms print an absent optional field as null.
inline QString optionalText(const std::optional<QString>& value) { return value ? *value : QStringLiteral("null"); }

inline nlohmann::ordered_json optionalJson(const std::optional<QString>& value) {
  return value ? nlohmann::ordered_json(value->toStdString()) : nlohmann::ordered_json(nullptr);
}

}  // namespace app
