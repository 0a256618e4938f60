/*
 * Implements the SystemTray interface over Qt's own tray icon and popup menu, and keeps the
 * listeners added to it.
 */
#pragma once

#include <QMenu>
#include <QObject>
#include <QSystemTrayIcon>
#include <memory>

#include "app/core/system_tray/system_tray.h"
#include "runtime/listener_list.h"

namespace app {

class QtSystemTray final : public QObject, public SystemTray {
 public:
  QtSystemTray();
  ~QtSystemTray() override;

  void setIcon(const QString& path, const QByteArray& base64) override;
  void setToolTip(const QString& text) override;
  void setContextMenu(const TrayMenu& menu) override;
  void popUpContextMenu() override;
  void destroy() override;
  void addListener(TrayListener* listener) override;
  void removeListener(TrayListener* listener) override;

 private:
  std::unique_ptr<QSystemTrayIcon> icon_;
  // QSystemTrayIcon takes no ownership of a context menu, hence this owner; declared after icon_,
  // the menu is destroyed first.
  std::unique_ptr<QMenu> menu_;
  rt::ListenerList<TrayListener> listeners_;
};

}  // namespace app
