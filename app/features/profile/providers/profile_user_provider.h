#pragma once

#include "runtime/provider/provider.h"

namespace app {

// The profile page's user loading has no value of its own.
struct ProfileUserLoaded {
  bool operator==(const ProfileUserLoaded&) const = default;
};

namespace profile_builders {
rt::Task<ProfileUserLoaded> loadProfileUser(rt::Ref& ref);
}  // namespace profile_builders

// Runs once for the life of the container: the stored user, then the
// server's. Later data reaches the page through the sign-in state.
inline const rt::FutureProvider<ProfileUserLoaded> _profileUserFutureProvider("_profileUserFutureProvider",
                                                                              &profile_builders::loadProfileUser);

// True while the profile page's refresh button refreshes the user.
class ProfileRefreshing : public rt::Notifier<bool> {
 public:
  bool build() override { return false; }
  void set(bool value) {
    if (value != state()) setState(value);
  }
};

inline const rt::NotifierProvider<ProfileRefreshing> profileRefreshingProvider("profileRefreshingProvider");

}  // namespace app
