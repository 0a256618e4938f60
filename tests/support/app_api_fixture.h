#pragma once

#include <gtest/gtest.h>

#include "app/core/network/dio_client.h"
#include "proxy_core/core/preferences/shared_preferences.h"
#include "runtime/settings.h"
#include "support/api_fixture_server.h"
#include "support/event_loop.h"
#include "support/fake_clock.h"

namespace testing_support {

inline const QString kAppApiSecret = QStringLiteral("abcd1234efgh5678");

// Points the process-wide API client at a fixture server for one test;
// answers go through the whole client (signature, decryption attempt).
class AppApiFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    rt::Settings::instance().setValues(
        {{QStringLiteral("api_base_url"), server.baseUrl()}, {QStringLiteral("api_secret"), kAppApiSecret}});
    auto& client = app::DioClient::instance();
    client.setPreferences(proxy_core::SharedPreferences::inMemory());
    client.setup(app::CryptoUtil(kAppApiSecret, kAppApiSecret), {});
  }
  void TearDown() override { rt::Settings::instance().setValues({}); }

  // Every request gets a 200 answer {"code": 0, "data": data}.
  void answerData(const std::string& dataJson) {
    server.setReply(FixtureReply::json(
        200, QByteArray(R"({"code":0,"msg":"","data":)") + QByteArray::fromStdString(dataJson) + "}"));
  }

  ApiFixtureServer server;
};

}  // namespace testing_support
