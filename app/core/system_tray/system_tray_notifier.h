#pragma once

#include <memory>
#include <optional>

#include "app/core/system_tray/system_tray.h"
#include "app/core/system_tray/tray_menu.h"
#include "runtime/provider/provider.h"

namespace app {

// Puts the app's icon, tool tip and menu into the system tray.
class SystemTrayNotifier : public rt::AsyncNotifier<bool> {
 public:
  static constexpr const char* kIconAsset = "assets/images/tray_icon.png";

  rt::Task<bool> build() override;

  // The menu as last handed to the tray, with its identifiers.
  const TrayMenu& menu() const { return menu_; }
  std::optional<TrayMenuItem> itemWithId(int id) const;
  void destroy();

  // "控制台", a separator, "退出", each with a fresh identifier.
  static TrayMenu makeMenu();

 private:
  std::shared_ptr<SystemTray> tray_;
  TrayMenu menu_;
};

inline const rt::AsyncNotifierProvider<SystemTrayNotifier> systemTrayNotifierProvider("systemTrayNotifierProvider");

// Whether the app's icon is in the tray (its set-up finished).
template <class RefOrContainer>
bool trayIconShown(RefOrContainer& r) {
  return r.read(systemTrayNotifierProvider).hasData();
}

}  // namespace app
