#pragma once

#include <QString>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>

namespace app {

// The plan group a plan is sold in.
enum class VipGroup { vip, svip, unknown };

QString toString(VipGroup group);

// One membership plan as the server sells it. Prices stay the server's
// texts: they are shown, never computed with.
struct VipType {
  std::int64_t id = 0;
  QString name;
  std::optional<QString> description;
  QString price;
  std::optional<QString> breakPrice;
  std::optional<QString> offPrice;
  std::optional<QString> avgPrice;
  std::int64_t groupId = 0;

  bool operator==(const VipType&) const = default;

  // 100 is VIP and 200 SVIP; anything else belongs to no column.
  VipGroup group() const;

  // Strict: a member of the wrong type throws rt::Error naming it, so one
  // bad plan fails the whole list rather than showing a wrong price.
  static VipType fromJson(const nlohmann::json& json);
  nlohmann::json toJson() const;
  QString toString() const;
};

std::size_t qHash(const VipType& plan, std::size_t seed = 0);

}  // namespace app
