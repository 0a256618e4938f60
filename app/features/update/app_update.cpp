/*
 * Posts the app's short version to the server and turns a usable answer into an AppUpdateInfo,
 * which goes to the caller and, while the notifier is still mounted, also becomes its state. An
 * error code or a payload that is not an object ends in none and leaves the state as it was.
 */
#include "app/features/update/app_update.h"

#include <QCoreApplication>

#include "app/core/network/dio_client_provider.h"
#include "app/core/network/json_payload.h"

namespace app {

rt::Task<std::optional<AppUpdateInfo>> AppUpdate::build() { co_return std::nullopt; }

QString AppUpdate::appVersion() {
  const QString full = QCoreApplication::applicationVersion();
  const auto plus = full.indexOf(QLatin1Char('+'));
  return plus < 0 ? full : full.left(plus);
}

rt::Task<std::optional<AppUpdateInfo>> AppUpdate::checkNow() {
  auto self = this->self<AppUpdate>();
  nlohmann::json body{{"version", appVersion().toStdString()}};
  // Arguments go into a named task: g++ 12 destroys temporaries of a
  // co_await expression twice.
  auto request =
      ref().read(dioClientProvider)->post(QStringLiteral("/api/update_version"), RequestBody(std::move(body)));
  const auto answer = co_await std::move(request);
  // Both 0 and 200 count as success.
  if (answer.errorCode != 0 && answer.errorCode != 200) co_return std::nullopt;
  const auto object = payloadObject(answer.data);
  if (!object) co_return std::nullopt;
  auto info = AppUpdateInfo::fromJson(*object);
  if (self->mounted()) self->setState(rt::AsyncValue<std::optional<AppUpdateInfo>>::data(info));
  co_return info;
}

}  // namespace app
