#include "app/features/nodes/region/level_desc.h"

#include <limits>

#include "app/core/network/json_fields.h"

namespace app {

LevelDesc LevelDesc::fromJson(const nlohmann::json& value) {
  if (value.is_object()) {
    LevelDesc d;
    if (auto name = json_fields::text(value, "name")) d.name = *name;
    auto it = value.find("type");
    if (it != value.end()) {
      // A type past the range of int counts as unreadable, like a non-number.
      const auto type = json_fields::integer(*it).value_or(0);
      d.type = type >= std::numeric_limits<int>::min() && type <= std::numeric_limits<int>::max()
                   ? static_cast<int>(type)
                   : 0;
    }
    return d;
  }
  if (value.is_string()) return {QString::fromStdString(value.get<std::string>()), 0};
  return {};
}

}  // namespace app
