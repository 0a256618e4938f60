/*
 * Sets the tray up in one pass: icon bytes from the resources, tool tip, then a menu whose items
 * carry identifiers. The menu is kept, so that an identifier coming back from a click can be
 * turned into its item.
 */
#include "app/core/system_tray/system_tray_notifier.h"

#include <QFile>

#include "app/core/system_tray/tray_asset.h"
#include "runtime/error_text.h"

namespace app {

namespace {
// Shared by all menus of the process: the first gets 1, 2, 3, the next 4, 5, 6, so an old menu's
// identifier matches nothing in a newer one.
int g_nextItemId = 0;
}

TrayMenu SystemTrayNotifier::makeMenu() {
  return TrayMenu{
      {.id = ++g_nextItemId,
       .kind = TrayMenuItem::Kind::normal,
       .label = QStringLiteral("控制台"),
       .enabled = true,
       .action = TrayAction::openConsole},
      {.id = ++g_nextItemId,
       .kind = TrayMenuItem::Kind::separator,
       .label = {},
       .enabled = false,
       .action = TrayAction::none},
      {.id = ++g_nextItemId,
       .kind = TrayMenuItem::Kind::normal,
       .label = QStringLiteral("退出"),
       .enabled = true,
       .action = TrayAction::quit},
  };
}

rt::Task<bool> SystemTrayNotifier::build() {
  tray_ = ref().read(systemTrayProvider);
  const QString path = trayAssetPath(QString::fromLatin1(kIconAsset));
  QFile file(path);
  // Thrown before the icon, tool tip or menu is set.
  if (!file.open(QIODevice::ReadOnly)) throw rt::Error(QStringLiteral("cannot open the tray icon ") + path);
  tray_->setIcon(path, file.readAll().toBase64());
  tray_->setToolTip(QStringLiteral("青隼"));
  menu_ = makeMenu();
  tray_->setContextMenu(menu_);
  co_return true;
}

std::optional<TrayMenuItem> SystemTrayNotifier::itemWithId(int id) const {
  for (const auto& item : menu_)
    if (item.id == id) return item;
  return std::nullopt;
}

void SystemTrayNotifier::destroy() {
  // Does nothing until build() has fetched the tray.
  if (tray_) tray_->destroy();
}

}  // namespace app
