#pragma once

#include <QString>
#include <nlohmann/json.hpp>

namespace app {

// The level badge of a region.
struct LevelDesc {
  QString name;
  int type = 0;

  // An object gives its "name" and "type"; a plain text gives that name
  // and type 0; anything else the empty name and type 0.
  static LevelDesc fromJson(const nlohmann::json& value);
  nlohmann::ordered_json toJson() const { return {{"name", name.toStdString()}, {"type", type}}; }
  bool operator==(const LevelDesc&) const = default;
};

}  // namespace app
