#pragma once

#include <memory>

#include "proxy_core/features/profile/data/profile_repository.h"
#include "runtime/provider/provider.h"

namespace proxy_core {

rt::Task<std::shared_ptr<ProfileRepository>> buildProfileRepository(rt::Ref& ref);

// The repository once its "configs" folder exists; fails with the
// ProfileFailure (as ProfileFailureError) that init returned.
inline const rt::FutureProvider<std::shared_ptr<ProfileRepository>> profileRepositoryProvider(
    "profileRepositoryProvider", &buildProfileRepository);

}  // namespace proxy_core
