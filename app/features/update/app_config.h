#pragma once

#include <optional>

#include "app/features/update/app_config_model.h"
#include "runtime/provider/provider.h"

namespace app {

class DioClient;

// The remote app configuration, fetched when first read; none when the
// server fails or answers something else than an object (each reader then
// falls back to its own default). Dropped when nothing watches it.
class AppConfig : public rt::AsyncNotifier<std::optional<AppConfigModel>> {
 public:
  rt::Task<std::optional<AppConfigModel>> build() override;

  // GET "/api/app_config" and its parsed object, or none.
  static rt::Task<std::optional<AppConfigModel>> fetch(DioClient* client);
};

inline const rt::AsyncNotifierProvider<AppConfig> appConfigProvider("appConfigProvider", rt::Lifetime::AutoDispose);

}  // namespace app
