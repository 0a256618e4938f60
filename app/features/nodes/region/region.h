#pragma once

#include <QString>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "app/features/nodes/region/level_desc.h"
#include "app/features/nodes/region/region_source.h"

namespace app {

// A country or region to connect to, or the automatic region.
struct Region {
  QString uid;
  std::int64_t id = 0;
  QString isoCode;
  QString countryName;
  std::optional<QString> icon;
  std::optional<QString> iconUrl;
  std::optional<LevelDesc> levelDesc;
  std::optional<std::int64_t> sort;
  bool autoChoose = false;
  bool isAutoSelected = false;
  std::optional<QString> createdAt;
  std::optional<QString> updatedAt;
  std::vector<int> groups;

  static constexpr const char* kAutoUid = "auto_0";
  // The automatic region ("自动匹配最优线路").
  static Region automatic();

  // One element of a server region list.
  static Region fromServer(const nlohmann::json& element, RegionSource source);
  // The saved record; none when it does not decode or a text field holds
  // something else.
  static std::optional<Region> fromSavedJson(const QString& text);
  // The saved record, keys in their stored order.
  nlohmann::ordered_json toSavedJson() const;
  // Whether the saved record marks the automatic region.
  bool savedAutoFlag() const;

  bool operator==(const Region&) const = default;
};

}  // namespace app
