#pragma once

#include <gtest/gtest.h>

#include <QJSValue>
#include <QQmlEngine>
#include <QQuickItem>
#include <QUrl>

#include "app/core/network/dio_client.h"
#include "app/core/network/unauthorized_hook.h"
#include "support/guest_api_client.h"
#include "support/qml/qml_screen_fixture.h"
#include "support/stand_in_suite.h"

namespace testing_support {

// A screen against the stand-in API server (one per test suite), signed in
// as a guest, with helpers for a real web view on it. A test binary that
// shows a web page needs a main that sets the web engine up as the host does
// (shared OpenGL contexts).
class GuestScreenFixture : public StandInSuite<QmlScreenFixture> {
 protected:
  void SetUp() override {
    StandInSuite::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    const QString failure = signInAsGuest(app::DioClient::instance(), QStringLiteral("qz_web_page"));
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
  }
  void TearDown() override { app::onForcedSignOut = {}; }

  // Waits until the web view of that name shows `url`, fully loaded.
  bool waitForLoad(const QString& webView, const QUrl& url) {
    return waitUntil(
        [&] {
          auto* w = item(webView);
          return w && w->property("url").toUrl() == url && !w->property("loading").toBool() &&
                 w->property("loadProgress").toInt() == 100;
        },
        20000);
  }

  // Runs `script` in the page of that web view and answers its result as text.
  QString evaluate(const QString& webView, const QString& script) {
    QQuickItem* web = item(webView);
    if (!web) return QStringLiteral("(no web view)");
    const QString pending = QStringLiteral("\x01");
    QObject holder;
    holder.setObjectName(pending);
    QQmlEngine::setObjectOwnership(&holder, QQmlEngine::CppOwnership);
    QQmlEngine* engine = qmlEngine(web);
    QJSValue store =
        engine->evaluate(QStringLiteral("(function (h) { return function (r) { h.objectName = String(r); }; })"));
    QJSValue callback = store.call({engine->newQObject(&holder)});
    QMetaObject::invokeMethod(web, "runJavaScript", Q_ARG(QString, script), Q_ARG(QJSValue, callback));
    waitUntil([&] { return holder.objectName() != pending; }, 10000);
    return holder.objectName();
  }
  // Waits until the expression reads `expected` in the page.
  bool pageReads(const QString& webView, const QString& script, const QString& expected) {
    QString last;
    const bool ok = waitUntil([&] { return (last = evaluate(webView, script)) == expected; }, 15000);
    if (!ok) ADD_FAILURE() << script.toStdString() << " reads " << last.toStdString();
    return ok;
  }
};

}  // namespace testing_support
