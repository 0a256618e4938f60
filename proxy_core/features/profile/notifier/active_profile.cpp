/*
 * Feeds the repository's watch of the active profile into a stream of its own, turning failure
 * values into stream errors. The upstream subscription starts and ends in the hooks of that
 * stream.
 */
#include "proxy_core/features/profile/notifier/active_profile.h"

#include "proxy_core/core/logger/logger.h"
#include "proxy_core/features/profile/data/profile_repository_provider.h"

namespace proxy_core {

rt::ValueStream<std::optional<ProfileEntity>> ActiveProfile::build() {
  Logger::named(QStringLiteral("ActiveProfile")).debug(QStringLiteral("watching active profile"));
  auto repository = ref().watch(profileRepositoryProvider).requireValue();
  auto source = repository->watchActiveProfile();
  rt::ValueStream<std::optional<ProfileEntity>> out;
  auto upstream = std::make_shared<rt::Subscription>();
  // The hooks belong to `out`, so they hold it weakly; a strong copy would form a cycle.
  // `upstream` is shared so that the second hook can cancel what the first one stored.
  out.setHooks(
      [source, weakOut = out.weak(), upstream]() mutable {
        *upstream = source.listen([weakOut](const ProfileRepository::ActiveProfile& next) {
          auto o = weakOut.lock();
          if (!o) return;
          if (next) {
            o->add(*next);
          } else {
            o->addError(std::make_exception_ptr(ProfileFailureError(next.error())));
          }
        });
      },
      [upstream] { upstream->cancel(); });
  return out;
}

}  // namespace proxy_core
