/*
 * Keeps a stack of pages and changes it through one serial queue. Each request gets a rising id; a
 * single drain coroutine takes requests in order, resolves redirects for go and push, changes the
 * stack through apply or applyPop, and reports through settle, which wakes awaitSettled. The
 * current location is derived from the top entry, so publish must follow each stack change. The
 * constructor also registers the object as the process's router and as the navigator of a forced
 * sign-out.
 */
#include "app/core/router/app_router.h"

#include <qcoro/qcorosignal.h>
#include <QDebug>
#include <QFile>
#include <QQmlEngine>
#include <stdexcept>

#include "app/core/network/unauthorized_hook.h"
#include "app/core/router/webview_extra.h"
#include "proxy_core/core/preferences/shared_preferences_provider.h"
#include "runtime/provider/provider_container.h"

namespace app {

namespace {
AppRouter* g_router = nullptr;
}

AppRouter::AppRouter(rt::ProviderContainer& container) : container_(container) {
  g_router = this;
  // The navigator is a global that can be called at any time, so it holds a guarded pointer and
  // does nothing once this router is gone.
  QPointer<AppRouter> self(this);
  unauthorizedNavigator = [self](const QString& location) {
    if (self) self->go(location);
  };
}

AppRouter::~AppRouter() {
  // A newer router has taken over both globals; clearing them here would disconnect it.
  if (g_router != this) return;
  g_router = nullptr;
  unauthorizedNavigator = {};
}

AppRouter* AppRouter::create(QQmlEngine*, QJSEngine*) {
  AppRouter* router = &appRouter();
  // Without this the QML engine would take ownership of the singleton and delete an object that
  // C++ code owns.
  QJSEngine::setObjectOwnership(router, QJSEngine::CppOwnership);
  return router;
}

AppRouter& appRouter() {
  if (!g_router) throw std::logic_error("no router: the view scope (start-up or test) creates it");
  return *g_router;
}

QString AppRouter::initialLocation(const QString& platformRoute) {
  if (platformRoute.isEmpty() || platformRoute == QLatin1String("/")) return QStringLiteral("/onboarding");
  return platformRoute;
}

bool AppRouter::hasPage(const QString& page) {
  // Checks the compiled-in resources, so whether a page counts as existing is settled at build
  // time.
  return !page.isEmpty() && QFile::exists(QStringLiteral(":/qt/qml/Kestrel/%1.qml").arg(page));
}

QUrl AppRouter::pageSource(const QString& page) {
  return QUrl(
      QStringLiteral("qrc:/qt/qml/Kestrel/%1.qml").arg(hasPage(page) ? page : QStringLiteral("PlaceholderScreen")));
}

void AppRouter::start() {
  if (started_) return;
  started_ = true;
  go(initialLocation(platformInitialRoute()), platformInitialExtra());
}

// Returns before the redirect is resolved, so location() may still give the old value right after
// the call.
void AppRouter::go(const QString& location, const QVariant& extra) { enqueue(Kind::Go, location, extra); }
void AppRouter::push(const QString& location, const QVariant& extra) { enqueue(Kind::Push, location, extra); }
void AppRouter::pop() { enqueue(Kind::Pop, {}, {}); }

rt::Task<bool> AppRouter::goAsync(QString location, QVariant extra) {
  return awaitSettled(enqueue(Kind::Go, std::move(location), std::move(extra)));
}

rt::Task<bool> AppRouter::pushAsync(QString location, QVariant extra) {
  return awaitSettled(enqueue(Kind::Push, std::move(location), std::move(extra)));
}

std::uint64_t AppRouter::enqueue(Kind kind, QString location, QVariant extra) {
  const std::uint64_t id = nextRequest_++;
  queue_.push_back({id, kind, std::move(location), std::move(extra)});
  // The flag is set before drain starts, so a navigation asked for from a signal handler during a
  // drain just joins the queue instead of starting a second one.
  if (!draining_) {
    draining_ = true;
    rt::fireAndForget(drain(QPointer<AppRouter>(this)));
  }
  return id;
}

rt::Task<bool> AppRouter::awaitSettled(std::uint64_t id) {
  QPointer<AppRouter> self(this);
  for (;;) {
    if (!self) co_return false;
    // Looks in the table before waiting, because the request may have settled already.
    // navigationSettled fires for other requests too, so each wake-up looks again for this id.
    if (auto it = self->settled_.find(id); it != self->settled_.end()) {
      const bool applied = it->second;
      self->settled_.erase(it);
      co_return applied;
    }
    co_await qCoro(self.data(), &AppRouter::navigationSettled);
  }
}

// Static and given the container, so the read does not touch the router, which may be destroyed
// while the store is loading.
rt::Task<RedirectFlags> AppRouter::readFlags(rt::ProviderContainer* container) {
  RedirectFlags flags;
  try {
    auto store = co_await container->future(proxy_core::sharedPreferencesProvider);
    flags.onboarded = store->getBool(QStringLiteral("onboarding_completed")).value_or(false);
    flags.signedIn = store->getBool(QStringLiteral("auth_logged_in")).value_or(false);
  } catch (...) {
    // No store: nothing is known about the user, so the introduction comes first.
    qWarning().noquote() << "router: preferences unavailable:" << rt::describeError(std::current_exception());
  }
  co_return flags;
}

// Static with a guarded pointer: the coroutine can outlive the router, so self is tested again
// after the await below.
rt::Task<void> AppRouter::drain(QPointer<AppRouter> self) {
  while (self && !self->queue_.empty()) {
    Request request = std::move(self->queue_.front());
    self->queue_.pop_front();
    bool applied = false;
    if (request.kind == Kind::Pop) {
      applied = self->applyPop();
    } else {
      rt::ProviderContainer* container = &self->container_;
      auto target = co_await resolveRedirects(request.location, [container] { return readFlags(container); });
      if (!self) co_return;
      if (target) {
        applied = self->apply(request, *target);
      } else {
        self->lastError_ = target.error();
        qWarning().noquote() << "router:" << target.error();
        // The very first navigation must still show something.
        if (self->stack_.empty()) applied = self->apply(request, initialLocation({}));
        emit self->navigationFailed(target.error());
      }
    }
    self->settle(request.id, applied);
  }
  // Nothing suspends between the empty-queue test and this reset, so no request can slip in
  // between and be left without a drain.
  if (self) self->draining_ = false;
}

bool AppRouter::apply(const Request& request, const QString& target) {
  const Route* route = findRoute(target);
  if (!route) {
    lastError_ = QStringLiteral("no route for %1").arg(target);
    qWarning().noquote() << "router:" << lastError_;
    emit navigationFailed(lastError_);
    return false;
  }
  // Only the location asked for carries the caller's extra value.
  const QVariant extra = target == request.location ? request.extra : QVariant();
  // Saved now because publish overwrites location_ and needs the old value to decide whether it
  // changed.
  const QString previous = location_;
  RouteEntry entry{0, target, route, extra};
  if (request.kind == Kind::Go) {
    // Between the main screen's tabs the main screen itself stays.
    const bool keepShell = route->isTab() && !stack_.empty() && stack_.front().route->isTab();
    // Going from "/home" with key 3 to "/profile" keeps key 3, while going to "/orders" takes a
    // new key. The key has to be read before the stack is cleared, which also drops pages pushed
    // over the main screen.
    entry.key = keepShell ? stack_.front().key : nextKey_++;
    stack_.clear();
    stack_.push_back(std::move(entry));
  } else {
    entry.key = nextKey_++;
    stack_.push_back(std::move(entry));
  }
  publish(previous);
  return true;
}

bool AppRouter::applyPop() {
  // Refusing the last page keeps the stack non-empty after the first navigation, which publish
  // relies on when it reads back().
  if (stack_.size() <= 1) return false;
  const QString previous = location_;
  stack_.pop_back();
  publish(previous);
  return true;
}

void AppRouter::publish(const QString& previousLocation) {
  location_ = stack_.back().location;
  emit stackChanged();
  // Pushing the location already on top changes the stack but not the location, so the two signals
  // are separate.
  if (location_ != previousLocation) emit locationChanged();
}

void AppRouter::settle(std::uint64_t id, bool applied) {
  // Stored before the signal goes out, because a woken awaitSettled reads its result from this
  // table. The map is ordered by id, so trimming removes the oldest results first.
  settled_[id] = applied;
  // Nobody awaits plain go/push/pop: keep the table small.
  while (settled_.size() > 64) settled_.erase(settled_.begin());
  emit navigationSettled(id, applied);
}

QString AppRouter::shellLocation() const {
  // Searched from the top down: with "/profile" below "/orders" the result is "/profile".
  for (auto it = stack_.rbegin(); it != stack_.rend(); ++it) {
    if (it->route->isTab()) return it->location;
  }
  return {};
}

QVariantList AppRouter::pages() const {
  QVariantList list;
  for (const RouteEntry& e : stack_) {
    QVariantMap props;
    const bool own = hasPage(e.route->page);
    if (e.route->page == QLatin1String("WebViewScreen")) {
      const WebViewArgs args = webViewArgs(e.extra);
      props.insert(QStringLiteral("title"), args.title);
      // The url is passed only when the page has its own file; the placeholder gets the title
      // alone.
      if (own) props.insert(QStringLiteral("url"), args.url);
    } else if (!own) {
      props.insert(QStringLiteral("title"), e.route->title);
    }
    list.append(QVariantMap{{QStringLiteral("key"), e.key},
                            {QStringLiteral("location"), e.location},
                            {QStringLiteral("page"), e.route->page},
                            {QStringLiteral("source"), pageSource(e.route->page)},
                            {QStringLiteral("properties"), props}});
  }
  return list;
}

}  // namespace app
