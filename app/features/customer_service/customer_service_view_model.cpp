/*
 * Builds the address of the customer-service page once, on construction, and then turns the web
 * view's events into page state and permission answers. prepare() awaits the app configuration and
 * ends with either an error text or an address. On success it also gives that address to the
 * permission rules, which later requests are judged against. Both coroutines hold the view model
 * through a QPointer and test it after their await, since the page may have closed in between.
 */
#include "app/features/customer_service/customer_service_view_model.h"

#include "app/core/view/dialog_host.h"
#include "app/core/view/view_scope.h"
#include "app/features/auth/state/auth.h"
#include "app/features/common/web_address.h"
#include "app/features/customer_service/customer_service_address.h"
#include "app/features/update/app_config.h"
#include "runtime/provider/provider_container.h"

namespace app {

CustomerServiceViewModel::CustomerServiceViewModel(QObject* parent) : QObject(parent) {
  rt::fireAndForget(prepare(this));
}

rt::Task<void> CustomerServiceViewModel::prepare(QPointer<CustomerServiceViewModel> self) {
  auto& container = ViewScope::current().container();
  QString address;
  try {
    auto config = container.future(appConfigProvider);
    const auto model = co_await config;
    if (model) address = model->customerAddress.trimmed();
  } catch (...) {
    // No configuration reads as no address.
  }
  if (!self) co_return;
  if (address.isEmpty()) {
    self->errorText_ = QStringLiteral("客服链接为空");
  } else {
    const auto& user = container.read(authProvider).user;
    // Without a signed-in user the id is empty, and the configured address is used unchanged.
    const auto url = customerServiceAddress(address, user ? user->id : QString());
    if (!url) {
      self->errorText_ = QStringLiteral("加载失败");
    } else if (!isAllowedWebAddress(url->toString(QUrl::FullyEncoded))) {
      self->errorText_ = QStringLiteral("链接无效");
    } else {
      self->initialUri_ = *url;
      // Must be set before changed() shows the page, because decide() refuses requests from any
      // other origin.
      self->permissions_.setOrigin(*url);
      self->isLoading_ = true;
    }
  }
  emit self->changed();
}

void CustomerServiceViewModel::pageFinished() {
  // Finish events after the first one change nothing, so they emit nothing.
  if (!isLoading_) return;
  isLoading_ = false;
  emit changed();
}

void CustomerServiceViewModel::pageFailed(const QString& description) {
  // Setting this makes showPage() false, so the text takes the page's place although initialUri_
  // is kept.
  errorText_ = description.isEmpty() ? QStringLiteral("加载失败") : description;
  emit changed();
}

void CustomerServiceViewModel::permissionRequested(const QUrl& origin, int feature) {
  switch (permissions_.decide(origin, feature)) {
    case PagePermissions::Decision::grant:
      emit permissionAnswered(origin, feature, true);
      return;
    case PagePermissions::Decision::deny:
      emit permissionAnswered(origin, feature, false);
      return;
    case PagePermissions::Decision::ask:
      // A second request while the user is still deciding gets that answer.
      if (asking_.insert(feature).second) rt::fireAndForget(ask(this, origin, feature));
      return;
  }
}

rt::Task<void> CustomerServiceViewModel::ask(QPointer<CustomerServiceViewModel> self, QUrl origin, int feature) {
  DialogRequest request;
  request.title = QStringLiteral("权限请求");
  request.message =
      QStringLiteral("在线客服页面请求使用") + PagePermissions::featureName(feature) + QStringLiteral("，是否允许？");
  // The order matters: the answer's action is the position in this list, so 1 below means "允许".
  request.actions = {QStringLiteral("拒绝"), QStringLiteral("允许")};
  auto shown = ViewScope::current().dialogs().show(std::move(request));
  const DialogAnswer answer = co_await shown;
  if (!self) co_return;
  // Erased whatever the answer was; a feature left in asking_ could not be asked about again.
  self->asking_.erase(feature);
  const bool granted = answer.action == 1;
  // Closing the question without a choice refuses this once and asks again next time.
  if (!answer.dismissed()) self->permissions_.remember(feature, granted);
  emit self->permissionAnswered(origin, feature, granted);
}

}  // namespace app
