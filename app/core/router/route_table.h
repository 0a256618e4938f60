#pragma once

#include <QString>
#include <vector>

namespace app {

// One route: its path, the QML type of its page (the root view loads
// qrc:/qt/qml/Kestrel/<page>.qml, or a plain page with `title` while that
// file does not exist yet) and the title that plain page shows.
struct Route {
  QString path;
  QString page;
  QString title;
  int tab = -1;  // 0..2 for the main screen's tabs; their page is MainScreen
  bool isTab() const { return tab >= 0; }
  bool operator==(const Route&) const = default;
};

// The route table in the order the router declares it.
const std::vector<Route>& appRoutes();
// The route of a location's path (its query is ignored), or nullptr.
const Route* findRoute(const QString& location);
// "/login?x=1" -> "/login".
QString locationPath(const QString& location);

inline const QString kMainScreenPage = QStringLiteral("MainScreen");

}  // namespace app
