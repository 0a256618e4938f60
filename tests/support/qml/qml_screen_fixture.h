#pragma once

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickView>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <vector>

#include "proxy_core/core/preferences/shared_preferences.h"
#include "runtime/provider/provider_base.h"
#include "support/fake_clock.h"

namespace rt {
class ProviderContainer;
}
namespace app {
class ViewScope;
}

namespace testing_support {

// Shows one screen of the Kestrel module in an offscreen window, inside a
// view scope around a test container (fake clock, in-memory preferences,
// plus whatever the test adds to `overrides` before load()).
//
//   TEST_F(LoginScreenTest, ...) {
//     overrides.push_back(authProvider.overrideWith(...));
//     load("LoginScreen");
//     click(item("loginButton"));
//     EXPECT_EQ(text(item("errorText")), "请输入手机号");
//   }
class QmlScreenFixture : public ::testing::Test {
 protected:
  QmlScreenFixture();
  ~QmlScreenFixture() override;

  // Loads qrc:/qt/qml/Kestrel/<type>.qml with `properties` as its initial
  // properties, shows it at 395x740 and waits until it is drawn. Fails the
  // test (and returns nullptr) when the file does not load.
  QQuickItem* load(const QString& type, const QVariantMap& properties = {});

  // The item with this objectName below the screen (nullptr when none).
  QQuickItem* item(const QString& objectName) const;
  // The item of that name drawn inside `parent`, e.g. in one list delegate
  // (delegates are no QObject children); nullptr when none.
  static QQuickItem* below(QQuickItem* parent, const QString& name);
  // The object (a view model) with this objectName, of type T.
  template <class T>
  T* object(const QString& objectName = {}) const {
    return root() ? root()->findChild<T*>(objectName) : nullptr;
  }
  QQuickItem* root() const;
  QQuickView& view() const { return *view_; }

  // A left click in the middle of `item`, as a user would.
  void click(QQuickItem* item);
  // The text an item draws (its "text" property).
  static QString text(const QQuickItem* item);
  // Whether the item and all its parents are visible.
  static bool shown(const QQuickItem* item);
  // Processes events until `done` holds (real time, 5 s at most).
  bool waitUntil(const std::function<bool()>& done, int timeoutMs = 5000);

  rt::ProviderContainer& container();
  app::ViewScope& scope();

  std::vector<rt::Override> overrides;
  std::shared_ptr<proxy_core::SharedPreferences> prefs = proxy_core::SharedPreferences::inMemory();
  FakeClock clock;

 private:
  void ensureScope();

  std::unique_ptr<rt::ProviderContainer> container_;
  std::unique_ptr<app::ViewScope> scope_;
  std::unique_ptr<QQuickView> view_;
};

}  // namespace testing_support
