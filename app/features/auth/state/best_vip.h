#pragma once

#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

namespace app {

// The one membership level and expiry the app shows.
struct BestVip {
  std::optional<qint64> level;
  std::optional<QString> expireAt;

  bool operator==(const BestVip&) const = default;
};

// From the user object's "info" list: the highest level that is still
// active, else the highest level at all, else nothing. `nowSeconds` is the
// current time in whole seconds since the epoch.
BestVip _extractBestVip(const nlohmann::json& userObject, qint64 nowSeconds);

}  // namespace app
