/*
 * Fills the privilege dialog from the remote configuration. A new configuration state and a change
 * of group both lead to apply, which rebuilds the list from the provider's current state.
 */
#include "app/features/subscription/view/vip_info_view_model.h"

#include "app/core/view/view_scope.h"
#include "app/features/update/app_config.h"
#include "runtime/provider/provider_container.h"

namespace app {

VipInfoViewModel::VipInfoViewModel(QObject* parent) : QObject(parent) {
  sub_ = ViewScope::current().container().listen(
      appConfigProvider, [this](const auto*, const auto&) { apply(); }, true);
}

void VipInfoViewModel::setIsSvip(bool isSvip) {
  if (isSvip == isSvip_) return;
  isSvip_ = isSvip;
  emit isSvipChanged();
  apply();
}

void VipInfoViewModel::apply() {
  const auto state = ViewScope::current().container().read(appConfigProvider);
  // Loading, failed or absent: only the head and the heading show.
  const auto* config = state.hasData() ? state.valueOrNull() : nullptr;
  // Two checks are needed: the pointer is null without data, and the optional behind it is empty
  // when the server gave no configuration.
  privileges_.setPrivileges(config && *config ? privilegesOf((*config)->privilege, isSvip_) : QList<Privilege>());
}

}  // namespace app
