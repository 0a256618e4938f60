#include "app/features/nodes/region/level_desc.h"

#include "app/features/nodes/region/region_fields.h"

namespace app {

LevelDesc LevelDesc::fromJson(const nlohmann::json& value) {
  if (value.is_object()) {
    LevelDesc d;
    if (auto name = region_fields::text(value, "name")) d.name = *name;
    auto it = value.find("type");
    if (it != value.end()) d.type = static_cast<int>(region_fields::integer(*it).value_or(0));
    return d;
  }
  if (value.is_string()) return {QString::fromStdString(value.get<std::string>()), 0};
  return {};
}

}  // namespace app
