/*
 * Follows logging through its stages: no printer, then preInit, then init with the path of the app
 * log, and finally postInit, which decides whether debug records still pass. Printer and level are
 * process-wide, so the fixture resets both after each test. Recorder shows the order in which
 * printers are called, and LogCapture shows which records get through.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "log_test_records.h"
#include "proxy_core/core/logger/file_log_printer.h"
#include "proxy_core/core/logger/log_root.h"
#include "proxy_core/core/logger/logger.h"
#include "proxy_core/core/logger/logger_controller.h"
#include "support/log_capture.h"

using namespace proxy_core;

namespace {

// Appends "tag:message" to a list that several recorders share, so one list shows the order across
// printers. The list is not owned and must outlive the recorder.
struct Recorder : LogPrinter {
  Recorder(QString tag, QStringList* out) : tag(std::move(tag)), out(out) {}
  void print(const LogRecord& r) override { *out << tag + ":" + r.message; }
  QString tag;
  QStringList* out;
};

QStringList messages(const testing_support::LogCapture& capture) {
  QStringList out;
  for (const auto& r : capture.records()) out << r.message;
  return out;
}

class LoggerControllerTest : public ::testing::Test {
 protected:
  void TearDown() override {
    LogRoot::setPrinter(nullptr);
    // A level left raised would hide debug records from later tests.
    LogRoot::setLevel(LogLevel::All);
  }
};

}  // namespace

TEST_F(LoggerControllerTest, NothingIsPrintedBeforePreInit) {
  // Clears the printer here as well, since another suite in the same process may have left one.
  LogRoot::setPrinter(nullptr);
  EXPECT_EQ(LogRoot::printer(), nullptr);
  EXPECT_NO_THROW(Logger::bootstrap().info("into the void"));
}

TEST_F(LoggerControllerTest, PrintsToTheConsoleFirstThenEachPrinterInOrder) {
  QStringList seen;
  // The console printer is passed on its own; the others come as named pairs and are called in
  // list order.
  LoggerController controller(
      std::make_shared<Recorder>("console", &seen),
      {{"app", std::make_shared<Recorder>("file", &seen)}, {"extra", std::make_shared<Recorder>("extra", &seen)}});
  controller.print(logger_test::record(LogLevel::Info, "app", "one"));
  EXPECT_EQ(seen, (QStringList{"console:one", "file:one", "extra:one"}));
}

TEST_F(LoggerControllerTest, InitSendsRecordsToTheAppLogAndKeepsTheInstance) {
  QTemporaryDir dir;
  const QString path = dir.filePath("app.log");
  LoggerController::preInit();
  LoggerController::init(path);

  auto controller = LoggerController::instance();
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(LogRoot::printer(), controller);
  // init registers the file printer under the name "app", and the cast shows that it really writes
  // to a file.
  auto file = std::dynamic_pointer_cast<FileLogPrinter>(controller->printer("app"));
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->path(), path);

  Logger::named("ProfileRepository").warning("bad profile", QString("parse error"));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(f.readAll());
  // The error text follows on its own line. Only the end is compared, because this record carries
  // the real time.
  EXPECT_TRUE(text.endsWith(" - [W] ProfileRepository: bad profile\nparse error\n")) << text.toStdString();
}

TEST_F(LoggerControllerTest, DebugRecordsStopAfterPostInitUnlessDebugMode) {
  QTemporaryDir dir;
  LoggerController::preInit();
  LoggerController::init(dir.filePath("app.log"));
  testing_support::LogCapture capture;
  // Obtained before postInit, so the change of level has to reach loggers that already exist.
  const auto log = Logger::named("ConnectionNotifier");

  log.debug("early debug");
  LoggerController::postInit(false);
  log.debug("late debug");
  log.info("late info");
  EXPECT_EQ(messages(capture), (QStringList{"early debug", "late info"}));

  // Drops the earlier records, so the next comparison sees only what follows the second postInit.
  capture.clear();
  // A later call can let debug records through again; the first one is not final.
  LoggerController::postInit(true);
  log.debug("debug mode on");
  EXPECT_EQ(messages(capture), QStringList{"debug mode on"});

  QFile f(dir.filePath("app.log"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_FALSE(f.readAll().contains("late debug"));
}

TEST_F(LoggerControllerTest, CaptureWorksWithoutAnySetUp) {
  // There is no preInit here: the capture alone must be enough for records to arrive.
  testing_support::LogCapture capture;
  Logger::preferences().info("opened store");
  ASSERT_EQ(capture.records().size(), 1u);
  EXPECT_EQ(capture.records()[0].loggerName, "preferences");
  EXPECT_TRUE(capture.contains("preferences: opened store"));
}
