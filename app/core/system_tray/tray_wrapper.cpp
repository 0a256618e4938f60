/*
 * Joins tray events to the app: a click brings just an identifier, which the notifier's current
 * menu turns into an action for the callback.
 */
#include "app/core/system_tray/tray_wrapper.h"

#include "app/core/system_tray/system_tray_notifier.h"

namespace app {

TrayWrapper::TrayWrapper(rt::ProviderContainer& container, std::function<void(TrayAction)> onAction)
    : container_(container), tray_(container.read(systemTrayProvider)), onAction_(std::move(onAction)) {
  tray_->addListener(this);
  keepTray_ = container_.hold(systemTrayNotifierProvider);
}

// The tray was given a plain pointer to this object, so it must be withdrawn here.
TrayWrapper::~TrayWrapper() { tray_->removeListener(this); }

void TrayWrapper::onTrayIconMouseDown() { tray_->popUpContextMenu(); }

void TrayWrapper::onTrayIconRightMouseDown() { tray_->popUpContextMenu(); }

void TrayWrapper::onTrayMenuItemClick(int id) {
  const auto state = container_.read(systemTrayNotifierProvider);
  // Clicks are dropped while the set-up has no result.
  if (!state.hasData()) return;
  const auto item = container_.notifier(systemTrayNotifierProvider)->itemWithId(id);
  if (item && item->action != TrayAction::none && onAction_) onAction_(item->action);
}

}  // namespace app
