/*
 * Checks that the download client takes its user agent from the app info and its proxy rule from
 * the mixed port option, and that a client already handed out follows later changes of that port.
 */
#include <gtest/gtest.h>

#include "proxy_core/core/app_info/app_info.h"
#include "proxy_core/core/preferences/shared_preferences_provider.h"
#include "proxy_core/features/config_option/config_options.h"
#include "proxy_core/features/profile/data/http_client_provider.h"
#include "support/event_loop.h"
#include "support/fake_clock.h"

using namespace proxy_core;

namespace {
// Fixed values keep the user agent independent of the machine the test runs on.
class FixedAppInfo : public AppInfo {
 public:
  AppInfoEntity build() override {
    AppInfoEntity e;
    e.name = QStringLiteral("App");
    e.version = QStringLiteral("1.2.3");
    e.operatingSystem = QStringLiteral("macos");
    return e;
  }
};
}  // namespace

TEST(HttpClientProvider, FollowsTheMixedPortOption) {
  testing_support::FakeClock clock;
  rt::ProviderContainer container({sharedPreferencesProvider.overrideWithValue(SharedPreferences::inMemory()),
                                   appInfoProvider.overrideWith([] { return std::make_shared<FixedAppInfo>(); })},
                                  &clock);
  testing_support::await(container.future(sharedPreferencesProvider));

  // Read once and kept: the later checks use this same object, so they show that it is updated in
  // place and not replaced.
  auto client = container.read(httpClientProvider);
  EXPECT_EQ(client->userAgent(), container.read(appInfoProvider).userAgent());
  // With empty preferences the port is the default, 12334; DIRECT remains as the fallback after
  // the proxy.
  EXPECT_EQ(client->proxyRule(), QStringLiteral("PROXY localhost:12334; DIRECT"));

  testing_support::await(container.notifier(ConfigOptions::mixedPort)->update(8080));
  EXPECT_EQ(client->proxyRule(), QStringLiteral("PROXY localhost:8080; DIRECT"));
  // A refused port changes nothing.
  testing_support::await(container.notifier(ConfigOptions::mixedPort)->update(0));
  EXPECT_EQ(client->proxyRule(), QStringLiteral("PROXY localhost:8080; DIRECT"));
}
