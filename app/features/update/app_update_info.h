#pragma once

#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

namespace app {

// The server's answer to the update check.
struct AppUpdateInfo {
  bool hasUpdate = false;
  bool forceUpdate = false;
  QString latestVersion;
  QString downloadUrl;
  std::optional<QString> changelog;

  bool operator==(const AppUpdateInfo&) const = default;

  static AppUpdateInfo fromJson(const nlohmann::json& object);
};

}  // namespace app
