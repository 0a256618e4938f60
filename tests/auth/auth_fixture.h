/*
 * Sets up what the auth tests share: a holder in its own container, with preferences and
 * credentials that record their writes in one common log. The API client is process-wide, so SetUp
 * hands it the new stores, removes the token and clears the hooks before it creates the holder.
 * Tests then start operations on auth, finish them with run() and compare state(), token() and the
 * log.
 */
#pragma once

#include <gtest/gtest.h>

#include "app/core/network/dio_client.h"
#include "app/core/network/unauthorized_hook.h"
#include "app/features/auth/state/auth.h"
#include "auth/recording_stores.h"
#include "proxy_core/core/preferences/shared_preferences_provider.h"
#include "runtime/provider/provider_container.h"
#include "runtime/settings.h"
#include "support/event_loop.h"

namespace app {
// These printers must stay in namespace app, where GoogleTest finds them by argument-dependent
// lookup and uses them in failure messages.
inline void PrintTo(const User& u, std::ostream* os) { *os << u.toString().toStdString(); }
inline void PrintTo(const AuthState& s, std::ostream* os) { *os << s.toString().toStdString(); }
}  // namespace app

namespace auth_test {

// A container with recording stores around the process-wide API client,
// which each test points at its server.
class AuthFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    log = std::make_shared<QStringList>();
    prefs = std::make_shared<RecordingPreferences>(log);
    creds = std::make_shared<RecordingCredentials>(log);
    auto& client = app::DioClient::instance();
    client.setPreferences(prefs);
    client.setCredentialStore(creds);
    // Comes after setCredentialStore, so that the removal works on this test's store.
    testing_support::await(client.authToken().remove());
    app::unauthorizedHandled = false;
    app::onUnauthorized = {};
    app::unauthorizedNavigator = {};
    app::onForcedSignOut = {};
    container = std::make_unique<rt::ProviderContainer>(
        std::vector<rt::Override>{proxy_core::sharedPreferencesProvider.overrideWithValue(prefs)}, clock());
    auth = container->notifier(app::authProvider);
    testing_support::drainEvents();
    // Drops the writes made by the setup itself, so a test can compare the whole log.
    log->clear();
  }
  void TearDown() override {
    // The holder is let go before the container that made it.
    auth.reset();
    container.reset();
    app::onUnauthorized = {};
    app::unauthorizedNavigator = {};
    app::onForcedSignOut = {};
    rt::Settings::instance().setValues({});
  }
  // Called from SetUp, when a derived class's members already exist, so an override may return one
  // of them.
  virtual rt::Clock* clock() { return nullptr; }

  // Points the process-wide client at a server with these settings.
  static void setUpClient(const QString& secret, const QString& appKey) {
    // The one secret fills both arguments of CryptoUtil.
    app::DioClient::instance().setup(app::CryptoUtil(secret, secret),
                                     {{QStringLiteral("app_key"), appKey},
                                      {QStringLiteral("platform"), QStringLiteral("macos")},
                                      {QStringLiteral("device_id"), QStringLiteral("qz_auth_test")},
                                      {QStringLiteral("device_name"), QStringLiteral("测试机")},
                                      {QStringLiteral("ad_channel"), QStringLiteral("guanwang")}});
  }

  app::AuthState state() { return container->read(app::authProvider); }
  QString token() { return app::DioClient::instance().authToken().current(); }
  template <class T>
  T run(rt::Task<T>&& task) {
    return testing_support::await(std::move(task));
  }

  WriteLog log;
  std::shared_ptr<RecordingPreferences> prefs;
  std::shared_ptr<RecordingCredentials> creds;
  std::unique_ptr<rt::ProviderContainer> container;
  std::shared_ptr<app::Auth> auth;
};

}  // namespace auth_test
