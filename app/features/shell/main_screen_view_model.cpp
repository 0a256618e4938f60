/*
 * Mirrors the router's place as a tab index. A tab press changes no index here: selectTab() only
 * asks the router for a path, and follow() moves the index once stackChanged reports the new
 * stack. This way navigation started elsewhere and tab presses take the same path.
 */
#include "app/features/shell/main_screen_view_model.h"

#include "app/core/router/app_router.h"
#include "app/core/router/route_table.h"

namespace app {

namespace {
// Both arrays are indexed by tab number, so they must keep the same order and length; the bound 3
// in the functions below goes with them.
const QString kTabPaths[] = {QStringLiteral("/home"), QStringLiteral("/subscription"), QStringLiteral("/profile")};
const QString kTabPages[] = {QStringLiteral("HomeScreen"), QStringLiteral("SubscriptionScreen"),
                             QStringLiteral("ProfileScreen")};
}  // namespace

MainScreenViewModel::MainScreenViewModel(QObject* parent) : QObject(parent) {
  AppRouter& router = appRouter();
  connect(&router, &AppRouter::stackChanged, this, &MainScreenViewModel::follow);
  follow();
}

int MainScreenViewModel::tabIndexFor(const QString& location) {
  for (int i = 0; i < 3; ++i) {
    if (location == kTabPaths[i]) return i;
  }
  return 0;
}

QString MainScreenViewModel::tabPath(int index) { return index >= 0 && index < 3 ? kTabPaths[index] : QString(); }

void MainScreenViewModel::follow() {
  const AppRouter& router = appRouter();
  const QString shell = router.shellLocation();
  // The shell's location wins, and the router's plain location counts only when that is empty.
  const int index = tabIndexFor(shell.isEmpty() ? router.location() : shell);
  if (index == currentIndex_) return;
  currentIndex_ = index;
  emit currentIndexChanged();
}

void MainScreenViewModel::selectTab(int index) {
  const QString path = tabPath(index);
  if (!path.isEmpty()) appRouter().go(path);
}

QUrl MainScreenViewModel::pageSource(int index) const {
  return AppRouter::pageSource(index >= 0 && index < 3 ? kTabPages[index] : QString());
}

QVariantMap MainScreenViewModel::pageProperties(int index) const {
  if (index < 0 || index >= 3 || AppRouter::hasPage(kTabPages[index])) return {};
  // The result is dereferenced directly, so each path in kTabPaths needs its row in the route
  // table.
  return {{QStringLiteral("title"), findRoute(kTabPaths[index])->title}};
}

}  // namespace app
