/*
 * Shows the upgrade button by reading both membership providers afresh whenever either one
 * changes, with the values handed to the listeners ignored, and once more at construction so that
 * the first state needs no change to arrive.
 */
#include "app/features/profile/upgrade_button_view_model.h"

#include "app/core/router/app_router.h"
#include "app/core/view/view_scope.h"
#include "app/features/profile/providers/checkin_provider.h"
#include "runtime/provider/provider_container.h"

namespace app {

UpgradeButtonViewModel::UpgradeButtonViewModel(QObject* parent) : QObject(parent) {
  auto& c = ViewScope::current().container();
  vipSub_ = c.listen(isVipProvider, [this](const bool*, const bool&) { update(); });
  svipSub_ = c.listen(isSvipProvider, [this](const bool*, const bool&) { update(); });
  update();
}

void UpgradeButtonViewModel::update() {
  auto& c = ViewScope::current().container();
  const bool shown = !c.read(isVipProvider) && !c.read(isSvipProvider);
  // A move from VIP to SVIP leaves this false throughout, so QML gets no signal.
  if (shown == shown_) return;
  shown_ = shown;
  emit shownChanged();
}

void UpgradeButtonViewModel::openPlans() { appRouter().go(QStringLiteral("/subscription")); }

}  // namespace app
