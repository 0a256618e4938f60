#include "app/features/update/app_update_info.h"

#include "app/core/network/json_fields.h"
#include "app/core/network/json_payload.h"

namespace app {

namespace {
// Only the JSON true or the number 1 count; the texts "true" and "1" do not.
bool flag(const nlohmann::json& object, const char* key) {
  const auto it = object.find(key);
  if (it == object.end()) return false;
  if (it->is_boolean()) return it->get<bool>();
  if (it->is_number()) return it->get<double>() == 1.0;
  return false;
}
}  // namespace

AppUpdateInfo AppUpdateInfo::fromJson(const nlohmann::json& o) {
  AppUpdateInfo info;
  info.hasUpdate = flag(o, "has_update");
  info.forceUpdate = flag(o, "force_update");
  info.latestVersion = jsonText(o, "latest_version");
  info.downloadUrl = jsonText(o, "download_url");
  info.changelog = json_fields::text(o, "changelog");
  return info;
}

}  // namespace app
