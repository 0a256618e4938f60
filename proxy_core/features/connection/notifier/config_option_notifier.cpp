#include "proxy_core/features/connection/notifier/config_option_notifier.h"

#include "proxy_core/features/config_option/config_options.h"
#include "proxy_core/features/connection/data/connection_repository_provider.h"
#include "proxy_core/features/connection/notifier/connection_notifier.h"

namespace proxy_core {

rt::Task<bool> ConfigOptionNotifier::build() {
  auto self = this->self<ConfigOptionNotifier>();
  const auto thisBuild = ++builds_;
  const bool running = co_await ref().watchFuture(serviceRunningProvider);
  // A change of the running value while waiting started a newer build; this
  // one must not leave a listener behind.
  if (!mounted() || builds_ != thisBuild) co_return false;

  const auto lastApplied = ref().read(connectionRepositoryProvider)->lastAppliedOption();
  std::weak_ptr<ConfigOptionNotifier> weak = self;
  settling_ = true;
  ref().listen(
      ConfigOptions::singboxConfigOptions,
      [weak, running, lastApplied](const rt::AsyncValue<SingboxConfigOption>* previous,
                                   const rt::AsyncValue<SingboxConfigOption>& next) {
        if (auto n = weak.lock(); n && n->mounted()) n->onOptions(running, lastApplied, previous, next);
      },
      true);
  settling_ = false;
  // Every build starts at false: the immediate call above only recorded the
  // time of its change (setting the state there would only flicker).
  co_return false;
}

void ConfigOptionNotifier::onOptions(bool running, const std::optional<SingboxConfigOption>& lastApplied,
                                     const rt::AsyncValue<SingboxConfigOption>* previous,
                                     const rt::AsyncValue<SingboxConfigOption>& next) {
  if (!running || !lastApplied || !next.hasData()) return;
  if (previous && *previous == next) return;
  const auto now = ref().clock().now();
  if (lastChangeTime_ && now - *lastChangeTime_ <= kQuietInterval) return;
  lastChangeTime_ = now;
  if (settling_) return;
  setState(rt::AsyncValue<bool>::data(*next.valueOrNull() != *lastApplied));
}

}  // namespace proxy_core
