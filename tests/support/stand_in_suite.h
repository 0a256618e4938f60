#pragma once

#include <gtest/gtest.h>

#include <QJsonObject>
#include <QtGlobal>

#include "runtime/settings.h"
#include "support/stand_in_api_server.h"

namespace testing_support {

// One stand-in API server for a whole test suite, its state cleared before
// each test:
//
//   class AgainstStandIn : public testing_support::StandInSuite<> { ... };
//   class ScreenAgainstStandIn : public testing_support::StandInSuite<QmlScreenFixture> { ... };
//
// SetUp skips outside ctest (no KR_SOURCE_DIR), fails when the server did
// not start, resets the server, loads its settings into rt::Settings and then
// runs the base's SetUp. A fixture's own SetUp calls it first and returns
// when IsSkipped() or HasFatalFailure(). A suite that wants the server's
// settings changed defines its own SetUpTestSuite that calls
// startServer({...}).
template <class Base = ::testing::Test>
class StandInSuite : public Base {
 protected:
  static void SetUpTestSuite() { startServer(); }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }
  // Starts the suite's server, with the demo settings amended by `changes`
  // when there are any.
  static void startServer(const QJsonObject& changes = {}) {
    server_ = new StandInApiServer();
    started_ = changes.isEmpty() ? server_->start() : server_->startWithSettings(changes);
  }
  // The demo settings, with codes that may be sent again at once.
  static QJsonObject quickCodes() { return {{QStringLiteral("send_code_interval"), 0}}; }

  void SetUp() override {
    if (qEnvironmentVariableIsEmpty("KR_SOURCE_DIR")) GTEST_SKIP() << "run through ctest (KR_SOURCE_DIR)";
    ASSERT_TRUE(started_) << server_->error().toStdString();
    server_->hook("POST", QStringLiteral("reset"));
    rt::Settings::instance().load(server_->settingsPath());
    Base::SetUp();
  }

  static StandInApiServer& server() { return *server_; }

 private:
  static inline StandInApiServer* server_ = nullptr;
  static inline bool started_ = false;
};

}  // namespace testing_support
