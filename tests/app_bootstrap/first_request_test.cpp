#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "boot_harness.h"
#include "support/stand_in_api_server.h"

// The channel that main learns before the start-up is in the very first
// request the app makes, as the stand-in server received it.
TEST(FirstRequest, CarriesTheDistributionChannel) {
  if (qEnvironmentVariableIsEmpty("KR_SOURCE_DIR")) GTEST_SKIP() << "run through ctest (KR_SOURCE_DIR)";
  testing_support::StandInApiServer server;
  ASSERT_TRUE(server.start()) << server.error().toStdString();
  boot_testing::BootHarness h;
  // Has to come after the harness is built, because its constructor puts in settings of its own,
  // and before the start, which uses them.
  rt::Settings::instance().load(server.settingsPath());
  h.start();
  ASSERT_EQ(h.main->stage(), app::AppMain::Stage::running);

  const auto answer = testing_support::await(h.dio.get(QStringLiteral("/api/region_list")));
  EXPECT_EQ(answer.errorCode, 0) << answer.toString().toStdString();

  const auto seen = QJsonDocument::fromJson(server.hook("GET", QStringLiteral("api_requests"))).array();
  ASSERT_FALSE(seen.isEmpty());
  const auto first = seen.first().toObject();
  // Being the first entry also shows that the start-up itself sent no earlier API request.
  EXPECT_EQ(first.value("path").toString(), "/api/region_list");
  EXPECT_EQ(first.value("channel").toString(), "guanwang");
  EXPECT_EQ(first.value("platform").toString(), "macos");
  EXPECT_EQ(first.value("device_id").toString(), *h.device.deviceId());
}
