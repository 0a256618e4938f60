/*
 * Checks that Qt messages, UI error reports and uncaught task errors turn into log records under
 * the "app" logger. The fixture installs the hooks before each test and a capture collects the
 * records they produce. Tear-down removes the handlers and the printer again, because they are
 * process-wide and would otherwise act on later tests.
 */
#include <gtest/gtest.h>

#include <QLoggingCategory>

#include "proxy_core/core/logger/log_root.h"
#include "proxy_core/core/logger/logger.h"
#include "proxy_core/core/logger/logger_controller.h"
#include "runtime/error_text.h"
#include "runtime/task.h"
#include "support/log_capture.h"

using namespace proxy_core;

namespace {

Q_LOGGING_CATEGORY(lcTest, "kr.test")

rt::Task<void> failingTask() {
  throw rt::Error("engine gone");
  // Never reached, but it makes the function a coroutine, so the throw happens inside a task
  // instead of in a plain call.
  co_return;
}

class ErrorHooksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LoggerController::preInit();
    Logger::installErrorHooks();
  }
  void TearDown() override {
    qInstallMessageHandler(nullptr);
    rt::setUncaughtErrorHook({});
    LogRoot::setPrinter(nullptr);
  }
  testing_support::LogCapture capture;
};

}  // namespace

TEST_F(ErrorHooksTest, QtWarningsAndCriticalsAreLoggedAsAppErrors) {
  qWarning("QML component not ready");
  qCCritical(lcTest) << "render failed";
  qDebug("plain debug output");

  const auto records = capture.records();
  // Three messages go in and two records come out: the qDebug line is not reported as an error.
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].level, LogLevel::Error);
  EXPECT_EQ(records[0].loggerName, "app");
  EXPECT_EQ(records[0].message, "Qt error report: QML component not ready");
  EXPECT_EQ(records[0].error, "QML component not ready");
  // A named category is put before the text, while the plain qWarning above gets no prefix.
  EXPECT_EQ(records[1].message, "Qt error report: kr.test: render failed");
}

TEST_F(ErrorHooksTest, SilentReportsAreDropped) {
  Logger::logUiError(ToolkitErrorReport{"quiet", std::nullopt, true});
  EXPECT_TRUE(capture.records().empty());
}

TEST_F(ErrorHooksTest, UncaughtTaskErrorsAreLoggedAndHandled) {
  // The records are read right after this call without running an event loop, so the failure has
  // to reach the hook before the call returns.
  rt::fireAndForget(failingTask());
  const auto records = capture.records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].loggerName, "app");
  EXPECT_EQ(records[0].level, LogLevel::Error);
  EXPECT_EQ(records[0].message, "event loop uncaught error: engine gone");
  EXPECT_EQ(records[0].error, "engine gone");
  // True means the error counts as handled. The stack text is passed separately and must arrive
  // unchanged in the record.
  EXPECT_TRUE(Logger::logPlatformError(std::make_exception_ptr(rt::Error("x")), "#0 frame"));
  EXPECT_EQ(capture.records().back().stackTrace, "#0 frame");
}
