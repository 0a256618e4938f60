#include "app/core/system_tray/qt_system_tray.h"

#include <QCursor>
#include <QIcon>
#include <QPixmap>

#include "runtime/error_text.h"

namespace app {

std::shared_ptr<SystemTray> systemTray() { return std::make_shared<QtSystemTray>(); }

QtSystemTray::QtSystemTray() = default;
QtSystemTray::~QtSystemTray() {
  if (icon_) icon_->hide();
}

void QtSystemTray::setIcon(const QString& path, const QByteArray& base64) {
  if (!QSystemTrayIcon::isSystemTrayAvailable()) throw rt::Error(QStringLiteral("this desktop has no system tray"));
  QPixmap pixmap;
  if (!pixmap.loadFromData(QByteArray::fromBase64(base64)) && !pixmap.load(path))
    throw rt::Error(QStringLiteral("cannot read the tray icon ") + path);
  if (!icon_) {
    icon_ = std::make_unique<QSystemTrayIcon>();
    // The menu pops up on either button, so the icon is not given it:
    // otherwise the right button would open it twice.
    QObject::connect(icon_.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
      if (r == QSystemTrayIcon::Trigger) listeners_.notify([](TrayListener* l) { l->onTrayIconMouseDown(); });
      if (r == QSystemTrayIcon::Context) listeners_.notify([](TrayListener* l) { l->onTrayIconRightMouseDown(); });
    });
  }
  icon_->setIcon(QIcon(pixmap));
  icon_->show();
}

void QtSystemTray::setToolTip(const QString& text) {
  if (icon_) icon_->setToolTip(text);
}

void QtSystemTray::setContextMenu(const TrayMenu& menu) {
  menu_ = std::make_unique<QMenu>();
  for (const TrayMenuItem& item : menu) {
    if (item.kind == TrayMenuItem::Kind::separator) {
      menu_->addSeparator();
      continue;
    }
    QAction* action = menu_->addAction(item.label);
    action->setEnabled(item.enabled);
    const int id = item.id;
    QObject::connect(action, &QAction::triggered, this,
                     [this, id] { listeners_.notify([id](TrayListener* l) { l->onTrayMenuItemClick(id); }); });
  }
}

void QtSystemTray::popUpContextMenu() {
  if (menu_) menu_->popup(QCursor::pos());
}

void QtSystemTray::destroy() {
  if (icon_) icon_->hide();
  if (menu_) menu_->hide();
  // Quitting runs from inside the menu's own key or mouse handler (its
  // action's signal): deleting the menu or the icon there would leave Qt
  // writing into freed memory once the handler goes on.
  if (icon_) icon_.release()->deleteLater();
  if (menu_) menu_.release()->deleteLater();
}

void QtSystemTray::addListener(TrayListener* listener) { listeners_.add(listener); }

void QtSystemTray::removeListener(TrayListener* listener) { listeners_.remove(listener); }

}  // namespace app
