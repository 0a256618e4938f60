/*
 * Publishes the state of a profile page from three providers, reading all of them again when one
 * changes. A refresh reports through a flag in the container rather than a field here, so its
 * start and end come back by the same path as the other changes.
 */
#include "app/features/profile/profile_view_model.h"

#include "app/core/router/app_router.h"
#include "app/core/view/view_scope.h"
#include "app/features/auth/state/auth.h"
#include "app/features/profile/providers/profile_user_provider.h"
#include "runtime/provider/provider_container.h"

namespace app {

namespace {

bool nonEmpty(const std::optional<QString>& text) { return text && !text->isEmpty(); }

}  // namespace

ProfileViewModel::ProfileViewModel(QObject* parent) : QObject(parent), container_(ViewScope::current().container()) {
  auto& c = container_;
  authSub_ = c.listen(authProvider, [this](const auto*, const auto&) { update(); });
  userSub_ = c.listen(_profileUserFutureProvider, [this](const auto*, const auto&) { update(); });
  refreshingSub_ = c.listen(profileRefreshingProvider, [this](const auto*, const auto&) { update(); });
  // Takes over the current state, so the page need not wait for a first change.
  update();
}

void ProfileViewModel::update() {
  const auto& user = container_.read(authProvider).user;
  // A user with neither phone nor email counts as a guest; either one hides the bind link.
  const bool guest = !user || (!nonEmpty(user->tel) && !nonEmpty(user->email));
  const auto loading = container_.read(_profileUserFutureProvider);
  const QString error = loading.hasError() ? QStringLiteral("加载用户信息失败: ") + loading.errorText() : QString();
  const bool refreshing = container_.read(profileRefreshingProvider);
  // Several providers can report the same change, so an unchanged result emits nothing.
  if (guest == showBindLink_ && loading.isLoading() == userLoading_ && error == userErrorText_ &&
      loading.hasData() == userLoaded_ && refreshing == refreshing_)
    return;
  showBindLink_ = guest;
  userLoading_ = loading.isLoading();
  userErrorText_ = error;
  userLoaded_ = loading.hasData();
  refreshing_ = refreshing;
  emit changed();
}

void ProfileViewModel::openBindAccount() { appRouter().push(QStringLiteral("/bind-account")); }

void ProfileViewModel::refresh() {
  // Asks the provider, not refreshing_, so a refresh begun by an earlier page object counts too.
  if (container_.read(profileRefreshingProvider)) return;
  rt::fireAndForget(refreshFlow(&container_));
}

rt::Task<void> ProfileViewModel::refreshFlow(rt::ProviderContainer* c) {
  // The flag lives in the container, so it is reset even when the page
  // went meanwhile.
  auto flag = c->notifier(profileRefreshingProvider);
  flag->set(true);
  // The destructor clears the flag on every way out, including an exception from the refresh;
  // otherwise refresh() would go on returning early. The shared pointer keeps the notifier's
  // memory, but its provider may be disposed by then, hence the mounted() test.
  struct Reset {
    std::shared_ptr<ProfileRefreshing> flag;
    ~Reset() {
      if (flag->mounted()) flag->set(false);
    }
  } reset{flag};
  auto auth = c->notifier(authProvider);
  auto refresh = auth->refreshUserInfo();
  co_await refresh;
}

}  // namespace app
