#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QVariantList>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <vector>

#include "app/core/router/route_redirect.h"
#include "app/core/router/route_table.h"
#include "runtime/task.h"

class QQmlEngine;
class QJSEngine;

namespace rt {
class ProviderContainer;
}

namespace app {

// One page on the router's stack. `key` stays the same while the page
// instance does (the main screen keeps its key when its tab changes).
struct RouteEntry {
  int key = 0;
  QString location;
  const Route* route = nullptr;
  QVariant extra;
};

// The router: it owns the location and the page stack and applies the
// redirect before every navigation (pop excepted). Navigations run one after
// another in the order asked. The root view mirrors `pages`; screens never
// push QML themselves, they call go/push/pop here (or on appRouter()).
class AppRouter : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(Router)
  QML_SINGLETON
  Q_PROPERTY(QString location READ location NOTIFY locationChanged)
  // The stack, bottom first: maps of key, location, source (the QML file to
  // load) and properties (what that page is created with).
  Q_PROPERTY(QVariantList pages READ pages NOTIFY stackChanged)
  Q_PROPERTY(int depth READ depth NOTIFY stackChanged)
  Q_PROPERTY(bool canPop READ canPop NOTIFY stackChanged)
  // The location of the main screen's own entry (its tab), "" when the main
  // screen is not on the stack: pages pushed over it leave its tab alone.
  Q_PROPERTY(QString shellLocation READ shellLocation NOTIFY stackChanged)

 public:
  // Not default-constructible: QML takes the scope's router through create().
  explicit AppRouter(rt::ProviderContainer& container);
  ~AppRouter() override;

  static AppRouter* create(QQmlEngine*, QJSEngine*);

  // The first navigation, to the initial location; later calls do nothing.
  Q_INVOKABLE void start();
  // Replace the current location (the whole stack).
  Q_INVOKABLE void go(const QString& location, const QVariant& extra = {});
  // Put a page on top, to be closed with pop.
  Q_INVOKABLE void push(const QString& location, const QVariant& extra = {});
  // Close the top page; the last page stays.
  Q_INVOKABLE void pop();

  // The same, completing once the navigation is applied (true) or refused.
  rt::Task<bool> goAsync(QString location, QVariant extra = {});
  rt::Task<bool> pushAsync(QString location, QVariant extra = {});

  QString location() const { return location_; }
  QVariantList pages() const;
  int depth() const { return static_cast<int>(stack_.size()); }
  bool canPop() const { return stack_.size() > 1; }
  const std::vector<RouteEntry>& stack() const { return stack_; }
  QString shellLocation() const;
  // Why the last refused navigation was refused ("" when none was).
  QString lastError() const { return lastError_; }

  // "/" (or nothing) from the platform means "/onboarding".
  static QString initialLocation(const QString& platformRoute);
  // The QML file a page type is drawn by: its own file in the Kestrel module
  // when it has one, the plain placeholder page otherwise.
  static QUrl pageSource(const QString& page);
  static bool hasPage(const QString& page);

 signals:
  void locationChanged();
  void stackChanged();
  void navigationFailed(const QString& error);
  void navigationSettled(std::uint64_t id, bool applied);

 private:
  enum class Kind { Go, Push, Pop };
  struct Request {
    std::uint64_t id;
    Kind kind;
    QString location;
    QVariant extra;
  };

  std::uint64_t enqueue(Kind kind, QString location, QVariant extra);
  rt::Task<bool> awaitSettled(std::uint64_t id);
  static rt::Task<void> drain(QPointer<AppRouter> self);
  static rt::Task<RedirectFlags> readFlags(rt::ProviderContainer* container);
  bool apply(const Request& request, const QString& target);
  bool applyPop();
  void settle(std::uint64_t id, bool applied);
  void publish(const QString& previousLocation);

  rt::ProviderContainer& container_;
  std::vector<RouteEntry> stack_;
  QString location_;
  QString lastError_;
  std::deque<Request> queue_;
  std::map<std::uint64_t, bool> settled_;
  std::uint64_t nextRequest_ = 1;
  int nextKey_ = 1;
  bool draining_ = false;
  bool started_ = false;
};

// The process's router: the one the view scope made (the latest router
// alive).
AppRouter& appRouter();

// The platform's initial route and its extra value: "/" and none unless the
// environment names one (QINGSUN_START_ROUTE, and QINGSUN_START_EXTRA as a
// JSON object), which lets a developer open the app on any page.
QString platformInitialRoute();
QVariant platformInitialExtra();

}  // namespace app
