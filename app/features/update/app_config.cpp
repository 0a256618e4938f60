/*
 * Fetches the app configuration for its provider. An answer that is refused or holds no object
 * becomes an empty result, while an exception from the request passes through to the caller.
 */
#include "app/features/update/app_config.h"

#include "app/core/network/dio_client_provider.h"
#include "app/core/network/json_payload.h"

namespace app {

rt::Task<std::optional<AppConfigModel>> AppConfig::build() {
  auto request = fetch(ref().read(dioClientProvider));
  co_return co_await request;
}

rt::Task<std::optional<AppConfigModel>> AppConfig::fetch(DioClient* client) {
  auto request = client->get(QStringLiteral("/api/app_config"));
  const auto answer = co_await std::move(request);
  // Both 0 and 200 count as success.
  if (answer.errorCode != 0 && answer.errorCode != 200) co_return std::nullopt;
  const auto object = payloadObject(answer.data);
  if (!object) co_return std::nullopt;
  co_return AppConfigModel::fromJson(*object);
}

}  // namespace app
