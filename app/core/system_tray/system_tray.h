#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

#include "app/core/system_tray/tray_menu.h"
#include "runtime/provider/provider.h"

namespace app {

class TrayListener {
 public:
  virtual ~TrayListener() = default;
  virtual void onTrayIconMouseDown() {}
  virtual void onTrayIconRightMouseDown() {}
  // The item with `id` of the menu last set was chosen.
  virtual void onTrayMenuItemClick(int id) { Q_UNUSED(id); }
};

// The system tray: one icon with a tool tip and a context menu.
class SystemTray {
 public:
  virtual ~SystemTray() = default;

  // Throws when the desktop has no tray to put an icon into.
  virtual void setIcon(const QString& path, const QByteArray& base64) = 0;
  virtual void setToolTip(const QString& text) = 0;
  virtual void setContextMenu(const TrayMenu& menu) = 0;
  virtual void popUpContextMenu() = 0;
  virtual void destroy() = 0;

  virtual void addListener(TrayListener* listener) = 0;
  virtual void removeListener(TrayListener* listener) = 0;
};

// QSystemTrayIcon; tests override it.
std::shared_ptr<SystemTray> systemTray();
inline const rt::Provider<std::shared_ptr<SystemTray>> systemTrayProvider("systemTrayProvider",
                                                                          [](rt::Ref&) { return systemTray(); });

}  // namespace app
