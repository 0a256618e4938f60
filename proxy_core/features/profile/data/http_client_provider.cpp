/*
 * Makes the download client and keeps its proxy port in step with the mixedPort option.
 */
#include "proxy_core/features/profile/data/http_client_provider.h"

#include "proxy_core/core/app_info/app_info.h"
#include "proxy_core/features/config_option/config_options.h"

namespace proxy_core {

std::shared_ptr<DioHttpClient> makeHttpClient(rt::Ref& ref) {
  auto client = std::make_shared<DioHttpClient>(ref.read(appInfoProvider).userAgent(), ref.clock());
  std::weak_ptr<DioHttpClient> weak = client;
  // The final true runs the listener at once, so the client has its port before it is returned.
  ref.listen(
      ConfigOptions::mixedPort,
      [weak](const qint64*, const qint64& port) {
        if (auto c = weak.lock()) c->setProxyPort(static_cast<int>(port));
      },
      true);
  return client;
}

}  // namespace proxy_core
