#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>

#include "app/core/network/dio_client.h"
#include "app/core/network/unauthorized_hook.h"
#include "app/core/router/app_router.h"
#include "app/core/theme/app_theme.h"
#include "app/core/view/snack_bar_host.h"
#include "app/core/view/view_scope.h"
#include "app/features/auth/state/auth.h"
#include "proxy_core/core/preferences/shared_preferences_provider.h"
#include "proxy_core/core/secure_storage/credential_store.h"
#include "runtime/provider/provider_container.h"
#include "runtime/settings.h"
#include "support/event_loop.h"
#include "support/fake_clock.h"
#include "support/stand_in_api_server.h"

void qml_register_types_Kestrel();

namespace auth_view_test {

// The real root view offscreen on a test container (fake clock, in-memory
// preferences) against the stand-in API server; items are found by
// objectName and pressed with the mouse.
class ScreenFixture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static const bool registered = [] {
      qml_register_types_Kestrel();
      app::AppTheme::applyStyle();
      return true;
    }();
    (void)registered;
    config_ = new QTemporaryDir();
    QFile seed(qEnvironmentVariable("KR_SOURCE_DIR") + QStringLiteral("/server/config/dev.json"));
    auto settings = seed.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(seed.readAll()).object() : QJsonObject();
    settings.insert(QStringLiteral("send_code_interval"), 0);
    QFile out(config_->filePath(QStringLiteral("server.json")));
    out.open(QIODevice::WriteOnly);
    out.write(QJsonDocument(settings).toJson());
    out.close();
    server_ = new testing_support::StandInApiServer();
    started_ = server_->start({QStringLiteral("--config"), out.fileName()});
  }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
    delete config_;
    config_ = nullptr;
  }

  void SetUp() override {
    if (qEnvironmentVariableIsEmpty("KR_SOURCE_DIR")) GTEST_SKIP() << "run through ctest (KR_SOURCE_DIR)";
    ASSERT_TRUE(started_) << server_->error().toStdString();
    server_->hook("POST", QStringLiteral("reset"));
    auto& settings = rt::Settings::instance();
    settings.load(server_->settingsPath());
    const QString secret = settings.text(QStringLiteral("api_secret"));
    auto& client = app::DioClient::instance();
    client.setup(app::CryptoUtil(secret, secret),
                 {{QStringLiteral("app_key"), settings.text(QStringLiteral("app_key"))},
                  {QStringLiteral("platform"), QStringLiteral("macos")},
                  {QStringLiteral("device_id"), QStringLiteral("qz_view_test")},
                  {QStringLiteral("device_name"), QStringLiteral("测试机")},
                  {QStringLiteral("ad_channel"), QStringLiteral("guanwang")}});
    prefs = proxy_core::SharedPreferences::inMemory();
    client.setPreferences(prefs);
    client.setCredentialStore(proxy_core::makeInMemoryCredentialStore());
    testing_support::await(client.authToken().remove());
    app::unauthorizedHandled = false;
    app::onUnauthorized = {};
    container = std::make_unique<rt::ProviderContainer>(
        std::vector<rt::Override>{proxy_core::sharedPreferencesProvider.overrideWithValue(prefs)}, &clock);
    scope = std::make_unique<app::ViewScope>(*container);
  }
  void TearDown() override {
    view.reset();
    scope.reset();
    container.reset();
    app::onUnauthorized = {};
    app::onForcedSignOut = {};
    rt::Settings::instance().setValues({});
  }

  // The root view, which starts the router at "/onboarding".
  void showApp() {
    view = std::make_unique<QQuickView>();
    view->engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
    view->setResizeMode(QQuickView::SizeRootObjectToView);
    view->resize(395, 740);
    view->setSource(QUrl(QStringLiteral("qrc:/qt/qml/Kestrel/KestrelApp.qml")));
    ASSERT_EQ(view->status(), QQuickView::Ready) << errors().toStdString();
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
  }
  QString errors() const {
    QStringList out;
    for (const auto& e : view->errors()) out << e.toString();
    return out.join('\n');
  }

  app::AppRouter& router() { return scope->router(); }
  QString location() { return router().location(); }
  bool waitFor(const std::function<bool()>& done, int ms = 10000) { return testing_support::processUntil(done, ms); }
  bool waitForLocation(const QString& where) {
    return waitFor([&] { return location() == where; });
  }

  // The visible item of that name on the top page (or anywhere when none is visible).
  QQuickItem* find(const QString& name) {
    QQuickItem* found = nullptr;
    std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
      for (QQuickItem* child : item->childItems()) {
        if (child->objectName() == name && child->isVisible()) found = child;
        walk(child);
      }
    };
    walk(view->rootObject());
    return found;
  }
  QQuickItem* waitForItem(const QString& name) {
    QQuickItem* item = nullptr;
    waitFor([&] { return (item = find(name)) != nullptr; });
    return item;
  }
  void click(QQuickItem* item) {
    ASSERT_NE(item, nullptr);
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, centre.toPoint());
  }
  void click(const QString& name) {
    auto* item = waitForItem(name);
    ASSERT_NE(item, nullptr) << name.toStdString();
    // Page transitions move items: the press lands once they are over.
    if (auto* stack = view->rootObject()->findChild<QQuickItem*>(QStringLiteral("pageStack")))
      waitFor([&] { return !stack->property("busy").toBool(); });
    QTest::qWait(50);
    click(item);
  }
  void type(const QString& fieldName, const QString& text) {
    click(fieldName);
    for (const QChar c : text) QTest::keyClick(view.get(), c.toLatin1());
  }
  QString snackBar() { return scope->snackBars().showing() ? scope->snackBars().text() : QString(); }
  QString textOf(const QString& name) {
    auto* item = find(name);
    return item ? item->property("text").toString() : QString();
  }
  void onboarded() { prefs->setBool(QStringLiteral("onboarding_completed"), true); }
  app::AuthState authState() { return container->read(app::authProvider); }

  static testing_support::StandInApiServer* server_;
  static QTemporaryDir* config_;
  static bool started_;

  testing_support::FakeClock clock;
  std::shared_ptr<proxy_core::SharedPreferences> prefs;
  std::unique_ptr<rt::ProviderContainer> container;
  std::unique_ptr<app::ViewScope> scope;
  std::unique_ptr<QQuickView> view;
};

inline testing_support::StandInApiServer* ScreenFixture::server_ = nullptr;
inline QTemporaryDir* ScreenFixture::config_ = nullptr;
inline bool ScreenFixture::started_ = false;

}  // namespace auth_view_test
