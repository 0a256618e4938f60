/*
 * Builds a repository whose getter asks the provider container for the option record on each call,
 * so it follows later changes of the options.
 */
#include "proxy_core/features/config_option/config_option_repository_provider.h"

#include "proxy_core/core/preferences/shared_preferences_provider.h"
#include "proxy_core/features/config_option/config_options.h"

namespace proxy_core {

namespace {

rt::Task<SingboxConfigOption> currentOptions(rt::ProviderContainer* container, std::weak_ptr<void> alive) {
  // Must come before the container is touched: the raw pointer does not keep it alive, and only
  // the token tells whether it still exists.
  if (alive.expired()) throw rt::Error(QStringLiteral("the option repository outlived its container"));
  co_return co_await container->future(ConfigOptions::singboxConfigOptions);
}

}  // namespace

std::shared_ptr<ConfigOptionRepository> makeConfigOptionRepository(rt::Ref& ref) {
  // Requires the store to be open already, so a missing store shows up here and not at the first
  // fetch.
  ref.watch(sharedPreferencesProvider).requireValue();
  rt::ProviderContainer* container = &ref.container();
  std::weak_ptr<void> alive = ref.aliveToken();
  return std::make_shared<ConfigOptionRepository>([container, alive] { return currentOptions(container, alive); });
}

}  // namespace proxy_core
