/*
 * Drives the introduction: it tracks the visible page, moves on with the button and leaves for the
 * login page at the end. Finishing runs as a coroutine that may outlive this object.
 */
#include "app/features/onboarding/onboarding_view_model.h"

#include <QDebug>

#include "app/core/router/app_router.h"
#include "app/core/view/view_scope.h"
#include "proxy_core/core/preferences/shared_preferences_provider.h"
#include "runtime/error_text.h"
#include "runtime/provider/provider_container.h"

namespace app {

OnboardingViewModel::OnboardingViewModel(QObject* parent) : QObject(parent) {}

void OnboardingViewModel::setCurrentIndex(int index) {
  // With three pages, -1 becomes 0 and 5 becomes 2.
  index = std::clamp(index, 0, pageCount() - 1);
  if (index_ == index) return;
  index_ = index;
  emit currentIndexChanged();
}

QString OnboardingViewModel::buttonText() const {
  return index_ > 1 ? QStringLiteral("开始使用") : QStringLiteral("下一步");
}

void OnboardingViewModel::next() {
  if (index_ > 1) {
    // A second press while the first is still finishing is ignored.
    if (finishing_) return;
    finishing_ = true;
    rt::fireAndForget(finish(this));
    return;
  }
  setCurrentIndex(index_ + 1);
}

rt::Task<void> OnboardingViewModel::finish(QPointer<OnboardingViewModel> self) {
  auto& container = ViewScope::current().container();
  try {
    auto prefs = co_await container.future(proxy_core::sharedPreferencesProvider);
    // A failed store is only logged; the user still moves on to the login page.
    if (!prefs->setBool(kCompletedKey, true)) qWarning().noquote() << "onboarding: the flag was not stored";
  } catch (...) {
    qWarning().noquote() << "onboarding: preferences unavailable:" << rt::describeError(std::current_exception());
  }
  // The view model may have been destroyed during the await; the QPointer is then null and no
  // navigation takes place.
  if (!self) co_return;
  self->finishing_ = false;
  appRouter().go(QStringLiteral("/login"));
}

}  // namespace app
