/*
 * Fixes the exact text of log lines on the console and in the app log. Each case builds one
 * record, prints it through both printers and compares the complete output, so padding, level tags
 * and final newlines all count. The time text has its own test, and the last test calls the format
 * functions directly, without a sink or file.
 */
#include <gtest/gtest.h>

#include <spdlog/sinks/ostream_sink.h>

#include <QFile>
#include <QTemporaryDir>
#include <sstream>

#include "log_test_records.h"
#include "proxy_core/core/logger/console_printer.h"
#include "proxy_core/core/logger/file_log_printer.h"
#include "proxy_core/core/logger/log_time_text.h"

using namespace proxy_core;
using logger_test::localTime;
using logger_test::record;

TEST(LogTimeText, ShowsMicrosecondsUnlessTheyAreZero) {
  EXPECT_EQ(logTimeText(localTime(10, 20, 30, 123, 456)), "10:20:30.123456");
  // Microseconds are padded to three digits: 123 ms and 7 us give .123007, not .1237.
  EXPECT_EQ(logTimeText(localTime(10, 20, 30, 123, 7)), "10:20:30.123007");
  // With zero microseconds the fraction ends after the milliseconds, which stay even when they are
  // zero too, as in the midnight case below.
  EXPECT_EQ(logTimeText(localTime(10, 20, 30, 123, 0)), "10:20:30.123");
  EXPECT_EQ(logTimeText(localTime(0, 0, 0, 0, 0)), "00:00:00.000");
  EXPECT_EQ(logTimeText(localTime(23, 59, 59, 999, 999)), "23:59:59.999999");
}

// One record and the two outputs expected from it. An absent error or trace must not leave an
// empty line behind.
struct LineCase {
  LogLevel level;
  std::optional<QString> error;
  std::optional<QString> trace;
  std::string console;  // what reaches the console sink
  std::string file;     // what the app log holds
};

class LineFormat : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineFormat, ConsoleAndFileLinesAreExact) {
  const auto& c = GetParam();
  const auto r = record(c.level, "ConnectionRepository", "status changed", c.error, c.trace);

  std::ostringstream console;
  // A string stream takes the place of the terminal, so the printer's output can be compared as a
  // whole.
  ConsolePrinter(std::make_shared<spdlog::sinks::ostream_sink_mt>(console)).print(r);
  EXPECT_EQ(console.str(), c.console);

  QTemporaryDir dir;
  const QString path = dir.filePath("app.log");
  {
    // The inner scope ends the printer's life before the file is read back, so the comparison sees
    // its final output.
    FileLogPrinter printer(path);
    printer.print(r);
  }
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll().toStdString(), c.file);
}

// The time given to each record by the record() helper. It has to match the value set there, or
// all the cases below fail.
const std::string T = "10:20:30.123456";

// The console pads the level tag so that names start in the same column: [INFO] with five spaces
// and [WARNING] with two both take 11 characters. The file uses one letter instead. When a record
// has both an error and a trace, the file puts the error text first, and each starts on a line of
// its own.
INSTANTIATE_TEST_SUITE_P(
    Levels, LineFormat,
    ::testing::Values(LineCase{LogLevel::Debug,
                               {},
                               {},
                               T + " [DEBUG]    [ConnectionRepository] status changed\n",
                               T + " - [D] ConnectionRepository: status changed\n"},
                      LineCase{LogLevel::Info,
                               {},
                               {},
                               T + " [INFO]     [ConnectionRepository] status changed\n",
                               T + " - [I] ConnectionRepository: status changed\n"},
                      LineCase{LogLevel::Warning,
                               {},
                               {},
                               T + " [WARNING]  [ConnectionRepository] status changed\n",
                               T + " - [W] ConnectionRepository: status changed\n"},
                      LineCase{LogLevel::Error,
                               {},
                               {},
                               T + " [ERROR]    [ConnectionRepository] status changed\n",
                               T + " - [E] ConnectionRepository: status changed\n"},
                      // The error object never reaches the console; the trace follows the line.
                      LineCase{LogLevel::Warning, QString("socket closed"), QString("#0 main\n#1 start"),
                               T + " [WARNING]  [ConnectionRepository] status changed\n#0 main\n#1 start\n",
                               T + " - [W] ConnectionRepository: status changed\nsocket closed\n#0 main\n#1 start\n"},
                      LineCase{LogLevel::Error,
                               QString("socket closed"),
                               {},
                               T + " [ERROR]    [ConnectionRepository] status changed\n",
                               T + " - [E] ConnectionRepository: status changed\nsocket closed\n"},
                      LineCase{LogLevel::Info,
                               {},
                               QString("#0 main"),
                               T + " [INFO]     [ConnectionRepository] status changed\n#0 main\n",
                               T + " - [I] ConnectionRepository: status changed\n#0 main\n"}));

TEST(LineFormat, KeepsChineseTextAndGenericClassNames) {
  // The angle brackets and the non-ASCII message must come through unescaped and unchanged.
  const auto r = record(LogLevel::Info, "PreferencesEntry<bool>", "节点已连接");
  // value(0) takes the first line. If format returned none, it would give an empty text and a
  // plain mismatch instead of an access out of range.
  EXPECT_EQ(ConsolePrinter::format(r).value(0), "10:20:30.123456 [INFO]     [PreferencesEntry<bool>] 节点已连接");
  EXPECT_EQ(FileLogPrinter::format(r).value(0), "10:20:30.123456 - [I] PreferencesEntry<bool>: 节点已连接");
}
