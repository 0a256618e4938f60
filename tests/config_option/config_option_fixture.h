/*
 * Gives option tests a provider container whose preferences and credentials live in memory. A test
 * calls open first, then writes through update and reads the combined options through record,
 * looking into the two stores directly when it matters what was kept where.
 */
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "proxy_core/core/preferences/shared_preferences_provider.h"
#include "proxy_core/core/secure_storage/credential_store.h"
#include "proxy_core/core/secure_storage/credential_store_provider.h"
#include "proxy_core/features/config_option/config_options.h"
#include "runtime/settings.h"
#include "support/event_loop.h"

namespace testing_support {

inline const QString kTestUrl = QStringLiteral("http://connectivity.example.com/generate_204");

// A container over an in-memory preferences store and credential store.
class ConfigOptionFixture : public ::testing::Test {
 public:
  void SetUp() override { rt::Settings::instance().setValues({{"connection_test_url", kTestUrl}}); }
  void TearDown() override {
    // The container goes first, before the settings its providers may have read are emptied for
    // the next test.
    container.reset();
    rt::Settings::instance().setValues({});
  }

  void open(std::map<QString, QVariant> values = {}, bool credentialsAvailable = true) {
    prefs = proxy_core::SharedPreferences::inMemory(std::move(values));
    // Kept across calls, and also when a test has set its own store beforehand, so
    // credentialsAvailable counts only while credentials is null.
    if (!credentials) credentials = proxy_core::makeInMemoryCredentialStore(credentialsAvailable);
    container = std::make_unique<rt::ProviderContainer>(
        std::vector<rt::Override>{proxy_core::sharedPreferencesProvider.overrideWithValue(prefs),
                                  proxy_core::credentialStoreProvider.overrideWithValue(credentials)});
    // Waits until the preferences are ready, since a provider that needs them at once cannot be
    // read while the store is still opening.
    await(container->future(proxy_core::sharedPreferencesProvider));
  }

  proxy_core::SingboxConfigOption record() {
    return await(container->future(proxy_core::ConfigOptions::singboxConfigOptions));
  }

  template <class P, class V>
  void update(const P& provider, V value) {
    await(container->notifier(provider)->update(std::move(value)));
  }

  std::shared_ptr<proxy_core::SharedPreferences> prefs;
  std::shared_ptr<proxy_core::CredentialStore> credentials;
  std::unique_ptr<rt::ProviderContainer> container;
};

}  // namespace testing_support
