#pragma once

#include "app/core/system_tray/system_tray.h"
#include "runtime/error_text.h"
#include "runtime/listener_list.h"

namespace testing_support {

// A tray that records what it was given; `present` false is a desktop
// without one. Tests that use it link app_system_tray.
class FakeSystemTray final : public app::SystemTray {
 public:
  bool present = true;
  QString iconPath;
  QByteArray iconBase64;
  QString toolTip;
  app::TrayMenu menu;
  int popUps = 0;
  bool destroyed = false;

  void setIcon(const QString& path, const QByteArray& base64) override {
    if (!present) throw rt::Error(QStringLiteral("this desktop has no system tray"));
    iconPath = path;
    iconBase64 = base64;
  }
  void setToolTip(const QString& text) override { toolTip = text; }
  void setContextMenu(const app::TrayMenu& m) override { menu = m; }
  void popUpContextMenu() override { ++popUps; }
  void destroy() override { destroyed = true; }
  void addListener(app::TrayListener* l) override { listeners.add(l); }
  void removeListener(app::TrayListener* l) override { listeners.remove(l); }

  void pressLeft() {
    listeners.notify([](app::TrayListener* l) { l->onTrayIconMouseDown(); });
  }
  void pressRight() {
    listeners.notify([](app::TrayListener* l) { l->onTrayIconRightMouseDown(); });
  }
  // Chooses the menu item labelled `label` (or a raw identifier).
  void choose(const QString& label) {
    for (const auto& item : menu)
      if (item.label == label) clickId(item.id);
  }
  void clickId(int id) {
    listeners.notify([id](app::TrayListener* l) { l->onTrayMenuItemClick(id); });
  }

  rt::ListenerList<app::TrayListener> listeners;
};

}  // namespace testing_support
