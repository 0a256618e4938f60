/*
 * Checks how a status message from the engine becomes a SingboxStatus, and how such values print,
 * compare and hash. The status text picks one of four states, and only the stopped state carries
 * an alert and a message. fromEvent is lenient about those two details but strict about the status
 * itself, which must be a known text inside an object or the call throws rt::Error.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "proxy_core/singbox/model/singbox_status.h"
#include "runtime/error_text.h"

using namespace proxy_core;

TEST(SingboxStatusTest, DecodesStatusMessages) {
  struct Case {
    const char* json;
    SingboxStatus expected;
  };
  // The details count only for Stopped, so the alert sent with Started is ignored. They also count
  // only when both keys are present and the alert is a text or null: an alert without a message
  // key gives a plain stop. Alert names match without regard to case, so "EMPTYconfiguration" is
  // found.
  const Case cases[] = {
      {R"({"status":"Starting"})", SingboxStatus::starting()},
      {R"({"status":"Started","alert":"startService","message":"x"})", SingboxStatus::started()},
      {R"({"status":"Stopping"})", SingboxStatus::stopping()},
      {R"({"status":"Stopped"})", SingboxStatus::stopped()},
      {R"({"status":"Stopped","alert":null,"message":null})", SingboxStatus::stopped()},
      {R"({"status":"Stopped","alert":"EMPTYconfiguration","message":"no outbounds"})",
       SingboxStatus::stopped(SingboxAlert::emptyConfiguration, QStringLiteral("no outbounds"))},
      {R"({"status":"Stopped","alert":"requestvpnpermission","message":null})",
       SingboxStatus::stopped(SingboxAlert::requestVPNPermission)},
      {R"({"status":"Stopped","alert":null,"message":"died"})",
       SingboxStatus::stopped(std::nullopt, QStringLiteral("died"))},
      // an alert that names nothing is dropped, the message kept
      {R"({"status":"Stopped","alert":"somethingElse","message":"m"})",
       SingboxStatus::stopped(std::nullopt, QStringLiteral("m"))},
      {R"({"status":"Stopped","alert":"somethingElse","message":null})", SingboxStatus::stopped()},
      // not a failure report: a numeric alert, a missing key
      {R"({"status":"Stopped","alert":3,"message":"m"})", SingboxStatus::stopped()},
      {R"({"status":"Stopped","message":"m"})", SingboxStatus::stopped()},
      {R"({"status":"Stopped","alert":"startService"})", SingboxStatus::stopped()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    EXPECT_EQ(SingboxStatus::fromEvent(nlohmann::json::parse(c.json)), c.expected);
  }
}

// Unlike alert names, the status is case-sensitive, so "stopped" is rejected. Arrays, bare texts
// and null must end in the same rt::Error and not in an exception of the JSON library.
TEST(SingboxStatusTest, AnythingElseIsAnUnexpectedStatus) {
  for (const char* json : {R"({"status":"stopped"})", R"({"status":"Running"})", R"({"status":1})", R"({})",
                           R"(["Started"])", R"("Started")", "null"}) {
    SCOPED_TRACE(json);
    try {
      SingboxStatus::fromEvent(nlohmann::json::parse(json));
      // ADD_FAILURE does not leave the test, so the remaining texts are still tried.
      ADD_FAILURE() << "no exception";
    } catch (const rt::Error& e) {
      // Only the frame of the message is fixed here; what stands between the brackets differs from
      // text to text.
      EXPECT_TRUE(e.message().startsWith("unexpected status [")) << e.message().toStdString();
      EXPECT_TRUE(e.message().endsWith("]"));
    }
  }
}

TEST(SingboxStatusTest, TextFormsEqualityAndHash) {
  // A default-constructed status is a plain stop, not an empty or starting state.
  EXPECT_EQ(SingboxStatus().toString(), "SingboxStatus.stopped(alert: null, message: null)");
  EXPECT_EQ(SingboxStatus::stopped(SingboxAlert::createService, QStringLiteral("bad")).toString(),
            "SingboxStatus.stopped(alert: SingboxAlert.createService, message: bad)");
  EXPECT_EQ(SingboxStatus::starting().toString(), "SingboxStatus.starting()");
  EXPECT_EQ(SingboxStatus::started().toString(), "SingboxStatus.started()");
  EXPECT_EQ(SingboxStatus::stopping().toString(), "SingboxStatus.stopping()");
  EXPECT_EQ(SingboxStatus(), SingboxStatus::stopped());
  // An empty message is still a message, so it differs from having none.
  EXPECT_NE(SingboxStatus::stopped(), SingboxStatus::stopped(std::nullopt, QStringLiteral("")));
  EXPECT_NE(SingboxStatus::starting(), SingboxStatus::started());
  std::hash<SingboxStatus> h;
  // Both values are built separately, so equal contents must give equal hashes.
  EXPECT_EQ(h(SingboxStatus::stopped(SingboxAlert::startService, QStringLiteral("m"))),
            h(SingboxStatus::stopped(SingboxAlert::startService, QStringLiteral("m"))));
}
