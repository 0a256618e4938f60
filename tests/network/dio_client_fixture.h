/*
 * Gives network tests a client connected to a local server, with time, settings and stores under
 * the test's control. SetUp prepares the surroundings but does not call the client's setup,
 * because some tests need to see how it behaves before that. The get and post helpers wait for the
 * task, so tests read like plain calls.
 */
#pragma once

#include <gtest/gtest.h>

#include <QCryptographicHash>

#include "app/core/network/dio_client.h"
#include "app/core/network/unauthorized_hook.h"
#include "proxy_core/core/preferences/shared_preferences.h"
#include "proxy_core/core/secure_storage/credential_store.h"
#include "runtime/clock.h"
#include "runtime/settings.h"
#include "support/api_fixture_server.h"
#include "support/event_loop.h"
#include "support/fake_clock.h"

namespace network_test {

inline const QString kSecret = QStringLiteral("abcd1234efgh5678");
// Fixed, so that the time stamp header and the signature made from it can be predicted.
inline constexpr std::int64_t kNowMs = 1'700'000'000'123;

inline QString md5Hex(const QString& text) {
  return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

// A DioClient of its own against a fixture server, with a fixed clock and
// fresh stores; the process-wide hooks are reset around each test.
class DioClientFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    clock.setEpochMillis(kNowMs);
    // The global clock now points to a member of this fixture, so TearDown has to take it away
    // before the fixture is destroyed.
    rt::Clock::setInstance(&clock);
    // Has to come before setUpClient, which gives the client its base address. The server's
    // address is known only at run time.
    rt::Settings::instance().setValues(
        {{QStringLiteral("api_base_url"), server.baseUrl()}, {QStringLiteral("api_secret"), kSecret}});
    resetHooks();
    prefs = proxy_core::SharedPreferences::inMemory();
    creds = proxy_core::makeInMemoryCredentialStore();
    client.setPreferences(prefs);
    client.setCredentialStore(creds);
  }
  void TearDown() override {
    rt::Clock::setInstance(nullptr);
    rt::Settings::instance().setValues({});
    resetHooks();
  }
  // Runs before and after each test, as a callback left behind could refer to objects of a
  // finished test.
  static void resetHooks() {
    app::unauthorizedHandled = false;
    app::onUnauthorized = {};
    app::unauthorizedNavigator = {};
    app::onForcedSignOut = {};
  }

  // The same secret fills both arguments of the cipher. Without parameters, the public headers
  // have no values.
  void setUpClient(QVariantMap params = {}) { client.setup(app::CryptoUtil(kSecret, kSecret), std::move(params)); }
  app::ApiResponse<> get(const QString& path) { return testing_support::await(client.get(path)); }
  app::ApiResponse<> post(const QString& path, app::RequestBody body = {}) {
    return testing_support::await(client.post(path, std::move(body)));
  }

  // Members are destroyed in reverse order, so the client goes first, while the stores, server and
  // clock still exist.
  testing_support::FakeClock clock;
  testing_support::ApiFixtureServer server;
  std::shared_ptr<proxy_core::SharedPreferences> prefs;
  std::shared_ptr<proxy_core::CredentialStore> creds;
  app::DioClient client;
};

}  // namespace network_test
