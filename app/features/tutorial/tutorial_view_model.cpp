/*
 * Loads the guide's address from the remote configuration once, at construction, and checks it
 * before the view may show it. The outcome is either an address or an error text; afterwards the
 * web view's events update the same state.
 */
#include "app/features/tutorial/tutorial_view_model.h"

#include "app/core/view/view_scope.h"
#include "app/features/common/web_address.h"
#include "app/features/update/app_config.h"
#include "runtime/provider/provider_container.h"

namespace app {

TutorialViewModel::TutorialViewModel(QObject* parent) : QObject(parent) { rt::fireAndForget(load(this)); }

rt::Task<void> TutorialViewModel::load(QPointer<TutorialViewModel> self) {
  std::optional<QString> error;
  QString url;
  try {
    auto& container = ViewScope::current().container();
    const auto config = co_await container.future(appConfigProvider);
    // A missing configuration ends as an empty address and gets the same message as one without a
    // guide.
    url = config ? config->tutorialUrl : QString();
  } catch (...) {
    error = QStringLiteral("加载失败");
  }
  // The page may have been destroyed during the wait; nothing of it may be touched before this
  // check.
  if (!self) co_return;
  if (!error && url.isEmpty()) error = QStringLiteral("教程链接为空");
  // Through the one gate every server address passes: a "file:" address
  // would show a local file.
  if (!error && !isAllowedWebAddress(url)) error = QStringLiteral("链接无效");
  if (error) {
    self->errorMessage_ = error;
  } else {
    self->tutorialUrl_ = url;
    self->isLoading_ = true;
    self->errorMessage_.reset();
  }
  emit self->changed();
}

void TutorialViewModel::pageFinished() {
  // Later page loads in the web view emit nothing.
  if (!isLoading_) return;
  isLoading_ = false;
  emit changed();
}

void TutorialViewModel::pageFailed(const QString& description) {
  // Setting an error makes showPage() false, although the address is kept.
  errorMessage_ = description;
  emit changed();
}

}  // namespace app
