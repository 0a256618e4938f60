/*
 * Triggers the single action of a real Qt tray menu while a listener destroys the tray from inside
 * that click, with a QPointer recording when the menu really goes.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QPointer>

#include "app/core/system_tray/qt_system_tray.h"

namespace {

// Takes the first menu among the application's top-level widgets, so it suits a test with one menu
// alive; null when there is none.
QMenu* shownMenu() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* menu = qobject_cast<QMenu*>(w)) return menu;
  return nullptr;
}

struct QuitOnClick : app::TrayListener {
  app::QtSystemTray* tray = nullptr;
  void onTrayMenuItemClick(int) override { tray->destroy(); }
};

}  // namespace

// Quitting from the menu destroys the tray from inside the menu's own
// handler: the menu must outlive that handler.
TEST(QtSystemTray, DestroyFromTheMenusOwnActionLeavesTheMenuUntilTheHandlerEnds) {
  app::QtSystemTray tray;
  QuitOnClick quit;
  quit.tray = &tray;
  tray.addListener(&quit);
  tray.setContextMenu({{.id = 1, .label = QStringLiteral("退出")}});
  QPointer<QMenu> menu = shownMenu();
  ASSERT_TRUE(menu);
  ASSERT_EQ(menu->actions().size(), 1);
  menu->actions().first()->trigger();
  EXPECT_TRUE(menu) << "the menu was deleted inside its own action's signal";
  // No event loop runs here, so deferred deletions are delivered by hand.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(menu);
  tray.removeListener(&quit);
}
