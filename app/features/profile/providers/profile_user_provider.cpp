#include "app/features/profile/providers/profile_user_provider.h"

#include "app/features/auth/state/auth.h"

namespace app::profile_builders {

rt::Task<ProfileUserLoaded> loadProfileUser(rt::Ref& ref) {
  auto auth = ref.notifier(authProvider);
  auto hydrate = auth->hydrateFromLocal();
  co_await hydrate;
  // Its failure is silent: the stored user stays.
  auto refresh = auth->refreshUserInfo();
  co_await refresh;
  co_return ProfileUserLoaded{};
}

}  // namespace app::profile_builders
