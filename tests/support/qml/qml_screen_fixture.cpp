#include "support/qml/qml_screen_fixture.h"

#include <QtQuickTest/quicktest.h>
#include <QCoreApplication>
#include <QQmlEngine>
#include <QSet>
#include <QTest>

#include "app/core/theme/app_theme.h"
#include "app/core/view/dialog_host.h"
#include "app/core/view/view_scope.h"
#include "proxy_core/core/preferences/shared_preferences_provider.h"
#include "runtime/provider/provider_container.h"
#include "support/event_loop.h"

// Generated with the Kestrel module. Naming it pulls the module's type
// registration into the test binary (nothing else refers to it there).
void qml_register_types_Kestrel();

namespace testing_support {

namespace {
[[maybe_unused]] void (*volatile g_keepKestrelTypes)() = &qml_register_types_Kestrel;
}

QmlScreenFixture::QmlScreenFixture() { app::AppTheme::applyStyle(); }

QmlScreenFixture::~QmlScreenFixture() {
  // A dialog left open keeps the flow awaiting it suspended for good (its
  // frame leaks): close each while its view model still lives, as a user
  // would before quitting. Answers resume their flows on the next turn of the
  // loop, and a flow may answer with one more dialog.
  if (scope_) {
    auto& dialogs = scope_->dialogs();
    for (int round = 0; round < 8; ++round) {
      while (dialogs.count() > 0) dialogs.close(dialogs.topId());
      drainEvents();
      if (dialogs.count() == 0) break;
    }
  }
  // The view first (its bindings read the scope), then the scope, then the container.
  view_.reset();
  scope_.reset();
  container_.reset();
}

void QmlScreenFixture::ensureScope() {
  if (scope_) return;
  std::vector<rt::Override> all = overrides;
  all.push_back(proxy_core::sharedPreferencesProvider.overrideWithValue(prefs));
  container_ = std::make_unique<rt::ProviderContainer>(std::move(all), &clock);
  scope_ = std::make_unique<app::ViewScope>(*container_);
}

rt::ProviderContainer& QmlScreenFixture::container() {
  ensureScope();
  return *container_;
}

app::ViewScope& QmlScreenFixture::scope() {
  ensureScope();
  return *scope_;
}

QQuickItem* QmlScreenFixture::load(const QString& type, const QVariantMap& properties) {
  ensureScope();
  view_ = std::make_unique<QQuickView>();
  view_->engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
  view_->setResizeMode(QQuickView::SizeRootObjectToView);
  view_->resize(395, 740);
  view_->setInitialProperties(properties);
  view_->setSource(QUrl(QStringLiteral("qrc:/qt/qml/Kestrel/%1.qml").arg(type)));
  if (view_->status() != QQuickView::Ready) {
    QStringList errors;
    for (const auto& e : view_->errors()) errors << e.toString();
    ADD_FAILURE() << "cannot load " << type.toStdString() << ": " << errors.join('\n').toStdString();
    return nullptr;
  }
  view_->show();
  if (!QTest::qWaitForWindowExposed(view_.get())) ADD_FAILURE() << "the window was never exposed";
  drainEvents();
  return root();
}

QQuickItem* QmlScreenFixture::root() const { return view_ ? view_->rootObject() : nullptr; }

namespace {
// Items of Loaders, StackViews and popups are not always QObject children of
// the item they appear in: walk both trees, each object once (most items are
// in both, and walking both without a note doubles the work at every level).
QQuickItem* findItem(QObject* from, const QString& name, QSet<QObject*>& seen) {
  if (!from || seen.contains(from)) return nullptr;
  seen.insert(from);
  if (auto* it = qobject_cast<QQuickItem*>(from); it && it->objectName() == name) return it;
  if (auto* it = qobject_cast<QQuickItem*>(from)) {
    for (QQuickItem* c : it->childItems()) {
      if (QQuickItem* hit = findItem(c, name, seen)) return hit;
    }
  }
  for (QObject* c : from->children()) {
    if (QQuickItem* hit = findItem(c, name, seen)) return hit;
  }
  return nullptr;
}
}  // namespace

QQuickItem* QmlScreenFixture::item(const QString& objectName) const {
  if (!view_) return nullptr;
  QSet<QObject*> seen;
  return findItem(view_->contentItem(), objectName, seen);
}

QQuickItem* QmlScreenFixture::below(QQuickItem* parent, const QString& name) {
  if (!parent) return nullptr;
  for (QQuickItem* child : parent->childItems()) {
    if (child->objectName() == name) return child;
    if (QQuickItem* found = below(child, name)) return found;
  }
  return nullptr;
}

void QmlScreenFixture::click(QQuickItem* target) {
  if (!target) {
    ADD_FAILURE() << "click on a missing item";
    return;
  }
  // A click lands where the item is laid out: new delegates of a Column or
  // Row sit on top of each other until the window's pending polish places
  // them (a loaded sanitizer run once removed the second device of a list).
  if (!QQuickTest::qWaitForPolish(view_.get(), 5000)) ADD_FAILURE() << "the window's layout never settled";
  const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
  QTest::mouseClick(view_.get(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
  drainEvents();
}

QString QmlScreenFixture::text(const QQuickItem* target) {
  return target ? target->property("text").toString() : QString();
}

bool QmlScreenFixture::shown(const QQuickItem* target) {
  for (const QQuickItem* i = target; i; i = i->parentItem()) {
    if (!i->isVisible()) return false;
  }
  return target != nullptr;
}

bool QmlScreenFixture::waitUntil(const std::function<bool()>& done, int timeoutMs) {
  return processUntil(done, timeoutMs);
}

}  // namespace testing_support
