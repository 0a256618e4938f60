/*
 * Runs the file printer against real files in a temporary folder. Opening waits for the first
 * record; at that moment older logs move up by one number and the new log gets owner-only access.
 * The other tests empty the file between two records and use a path that cannot be opened.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "log_test_records.h"
#include "proxy_core/core/logger/file_log_printer.h"
#include "support/files.h"

using namespace proxy_core;
using logger_test::record;
using testing_support::fileMode;
using testing_support::readFile;
using testing_support::writeFile;

namespace {}  // namespace

TEST(FileLogPrinter, OpensOnFirstRecordKeepingTheEarlierRunsAside) {
  QTemporaryDir dir;
  const QString path = dir.filePath("app.log");
  // The last run (maybe the one that crashed) and three before it.
  writeFile(path, "run 4\n");
  // Writes run 3, run 2 and run 1 into app.1, app.2 and app.3, so a higher number means an older
  // run.
  for (int i = 1; i <= 3; ++i)
    writeFile(dir.filePath(QString("app.%1.log").arg(i)), QString("run %1\n").arg(4 - i).toUtf8());
  // Gives others read access first, so the 0600 expected at the end cannot simply come from the
  // set-up.
  ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
  FileLogPrinter printer(path);
  EXPECT_EQ(readFile(path), "run 4\n");  // not opened yet

  printer.print(record(LogLevel::Info, "app", "first"));
  printer.print(record(LogLevel::Info, "app", "second"));
  EXPECT_EQ(readFile(path), "10:20:30.123456 - [I] app: first\n10:20:30.123456 - [I] app: second\n");
  // Each file has moved up one place. Run 1 was in app.3.log, where run 2 is now, so it is gone.
  EXPECT_EQ(readFile(dir.filePath("app.1.log")), "run 4\n");
  EXPECT_EQ(readFile(dir.filePath("app.2.log")), "run 3\n");
  EXPECT_EQ(readFile(dir.filePath("app.3.log")), "run 2\n");
  EXPECT_FALSE(QFile::exists(dir.filePath("app.4.log"))) << "the oldest is dropped";
  EXPECT_EQ(fileMode(path), 0600u) << "narrowed when opened";
}

TEST(FileLogPrinter, ANewLogIsOwnerOnlyFromItsCreation) {
  QTemporaryDir dir;
  const QString path = dir.filePath("app.log");
  FileLogPrinter printer(path);
  printer.print(record(LogLevel::Info, "app", "first"));
  EXPECT_EQ(fileMode(path), 0600u);
  EXPECT_FALSE(QFile::exists(dir.filePath("app.1.log"))) << "nothing to keep from an empty start";
}

TEST(FileLogPrinter, ContinuesFromTheStartOfAFileEmptiedMeanwhile) {
  QTemporaryDir dir;
  const QString path = dir.filePath("app.log");
  FileLogPrinter printer(path);
  printer.print(record(LogLevel::Info, "bootstrap", "before"));

  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  // Empties the file through a second handle while the printer is still in use. A printer that
  // went on at its old offset would leave a gap before the next line, and the exact comparison
  // below would fail.
  ASSERT_TRUE(f.resize(0));
  f.close();

  printer.print(record(LogLevel::Info, "bootstrap", "after"));
  EXPECT_EQ(readFile(path), "10:20:30.123456 - [I] bootstrap: after\n");
}

TEST(FileLogPrinter, LosesLinesQuietlyWhenTheFileCannotBeOpened) {
  QTemporaryDir dir;
  // A plain file stands where the parent folder should be, so opening fails whatever rights the
  // user has.
  writeFile(dir.filePath("blocker"), "a file, not a folder");
  const QString path = dir.filePath("blocker/app.log");
  FileLogPrinter printer(path);
  EXPECT_NO_THROW(printer.print(record(LogLevel::Error, "app", "lost")));
  EXPECT_NO_THROW(printer.print(record(LogLevel::Error, "app", "lost too")));
  EXPECT_FALSE(QFile::exists(path));
}
