#pragma once

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QTest>
#include <functional>

#include "app/core/network/dio_client.h"
#include "app/core/network/unauthorized_hook.h"
#include "app/core/router/app_router.h"
#include "app/core/view/snack_bar_host.h"
#include "app/core/view/view_scope.h"
#include "proxy_core/core/secure_storage/credential_store.h"
#include "support/event_loop.h"
#include "support/guest_api_client.h"
#include "support/qml/qml_screen_fixture.h"
#include "support/stand_in_suite.h"

namespace testing_support {

// The app's root view against the stand-in API server (one per suite; codes
// may be sent again at once), the process's API client on the fixture's
// preferences and without a token. showApp() starts the router at
// "/onboarding"; items are found by objectName on the top page and pressed
// with the mouse.
class AppViewFixture : public StandInSuite<QmlScreenFixture> {
 protected:
  static void SetUpTestSuite() { startServer(quickCodes()); }

  void SetUp() override {
    StandInSuite::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    auto& client = app::DioClient::instance();
    setUpClient(client, QStringLiteral("qz_view_test"), QStringLiteral("测试机"));
    client.setPreferences(prefs);
    client.setCredentialStore(proxy_core::makeInMemoryCredentialStore());
    await(client.authToken().remove());
  }
  void TearDown() override { app::onForcedSignOut = {}; }

  void showApp() { ASSERT_NE(load(QStringLiteral("KestrelApp")), nullptr); }

  app::AppRouter& router() { return scope().router(); }
  QString location() { return router().location(); }
  bool waitFor(const std::function<bool()>& done, int ms = 10000) { return waitUntil(done, ms); }
  bool waitForLocation(const QString& where) {
    return waitFor([&] { return location() == where; });
  }

  // The visible item of that name that comes last in the tree (the top
  // page's), or nullptr.
  QQuickItem* find(const QString& name) {
    QQuickItem* found = nullptr;
    std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
      for (QQuickItem* child : item->childItems()) {
        if (child->objectName() == name && child->isVisible()) found = child;
        walk(child);
      }
    };
    if (root()) walk(root());
    return found;
  }
  QQuickItem* waitForItem(const QString& name) {
    QQuickItem* item = nullptr;
    waitFor([&] { return (item = find(name)) != nullptr; });
    return item;
  }
  using QmlScreenFixture::click;
  void click(const QString& name) {
    auto* item = waitForItem(name);
    ASSERT_NE(item, nullptr) << name.toStdString();
    // Page transitions move items: the press lands once they are over.
    if (auto* stack = root()->findChild<QQuickItem*>(QStringLiteral("pageStack")))
      waitFor([&] { return !stack->property("busy").toBool(); });
    QTest::qWait(50);
    click(item);
  }
  void type(const QString& fieldName, const QString& text) {
    click(fieldName);
    for (const QChar c : text) QTest::keyClick(&view(), c.toLatin1());
  }
  QString snackBar() { return scope().snackBars().showing() ? scope().snackBars().text() : QString(); }
  QString textOf(const QString& name) {
    auto* item = find(name);
    return item ? item->property("text").toString() : QString();
  }
  void onboarded() { prefs->setBool(QStringLiteral("onboarding_completed"), true); }
  // Signed in as a guest with a token the server knows, as a later start
  // of the app finds it.
  void signedInAsGuest() {
    auto& client = app::DioClient::instance();
    const QString failure = signInAsGuest(client, QStringLiteral("qz_view_test"));
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    client.setPreferences(prefs);
    prefs->setBool(QStringLiteral("auth_logged_in"), true);
    prefs->setBool(QStringLiteral("is_guest"), true);
  }
};

}  // namespace testing_support
