#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "log_test_records.h"
#include "proxy_core/core/logger/file_log_printer.h"

using namespace proxy_core;
using logger_test::record;

namespace {
QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}
void writeFile(const QString& path, const QByteArray& data) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(data);
}
}  // namespace

TEST(FileLogPrinter, OpensOnFirstRecordEmptyingTheOldRun) {
  QTemporaryDir dir;
  const QString path = dir.filePath("app.log");
  writeFile(path, "line of an earlier run\n");
  FileLogPrinter printer(path);
  EXPECT_EQ(readAll(path), "line of an earlier run\n");  // not opened yet

  printer.print(record(LogLevel::Info, "app", "first"));
  printer.print(record(LogLevel::Info, "app", "second"));
  EXPECT_EQ(readAll(path), "10:20:30.123456 - [I] app: first\n10:20:30.123456 - [I] app: second\n");
}

TEST(FileLogPrinter, ContinuesFromTheStartOfAFileEmptiedMeanwhile) {
  QTemporaryDir dir;
  const QString path = dir.filePath("app.log");
  FileLogPrinter printer(path);
  printer.print(record(LogLevel::Info, "bootstrap", "before"));

  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  ASSERT_TRUE(f.resize(0));
  f.close();

  printer.print(record(LogLevel::Info, "bootstrap", "after"));
  EXPECT_EQ(readAll(path), "10:20:30.123456 - [I] bootstrap: after\n");
}

TEST(FileLogPrinter, LosesLinesQuietlyWhenTheFileCannotBeOpened) {
  QTemporaryDir dir;
  writeFile(dir.filePath("blocker"), "a file, not a folder");
  const QString path = dir.filePath("blocker/app.log");
  FileLogPrinter printer(path);
  EXPECT_NO_THROW(printer.print(record(LogLevel::Error, "app", "lost")));
  EXPECT_NO_THROW(printer.print(record(LogLevel::Error, "app", "lost too")));
  EXPECT_FALSE(QFile::exists(path));
}
