#pragma once

#include <functional>
#include <memory>

#include "app/core/system_tray/system_tray.h"
#include "app/core/system_tray/tray_menu.h"
#include "runtime/provider/provider.h"
#include "runtime/subscription.h"

namespace app {

// Lives as long as the root view: pops the tray menu up on either mouse
// button and hands the chosen item's action to `onAction`.
class TrayWrapper final : public TrayListener {
 public:
  TrayWrapper(rt::ProviderContainer& container, std::function<void(TrayAction)> onAction);
  ~TrayWrapper() override;
  TrayWrapper(const TrayWrapper&) = delete;
  TrayWrapper& operator=(const TrayWrapper&) = delete;

  void onTrayIconMouseDown() override;
  void onTrayIconRightMouseDown() override;
  void onTrayMenuItemClick(int id) override;

 private:
  rt::ProviderContainer& container_;
  std::shared_ptr<SystemTray> tray_;
  std::function<void(TrayAction)> onAction_;
  rt::Subscription keepTray_;
};

}  // namespace app
