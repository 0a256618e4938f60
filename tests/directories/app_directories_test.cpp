/*
 * Checks where the application directories end up, how the working directory is created, and what
 * happens when it cannot be. Each test points XDG_DATA_HOME into a scratch folder before it asks
 * for the directories, either through appDirectoriesProvider in a fresh container or through the
 * static database lookup. The variable belongs to the whole process, so the fixture puts the old
 * value back after each test.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "proxy_core/core/directories/app_directories.h"
#include "runtime/error_text.h"
#include "support/log_capture.h"

using namespace proxy_core;

namespace {

// Points the application-support directory into a scratch folder.
class AppDirectoriesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Saved before the assertion, because TearDown runs even when SetUp fails and would otherwise
    // restore the wrong value.
    savedDataHome_ = qgetenv("XDG_DATA_HOME");
    ASSERT_TRUE(scratch_.isValid());
  }
  void TearDown() override {
    // A null array means the variable was not set, which differs from set but empty; only the
    // former is removed again.
    if (savedDataHome_.isNull())
      qunsetenv("XDG_DATA_HOME");
    else
      qputenv("XDG_DATA_HOME", savedDataHome_);
  }
  void setDataHome(const QString& path) { qputenv("XDG_DATA_HOME", QFile::encodeName(path)); }

  QTemporaryDir scratch_;
  QByteArray savedDataHome_;
};

}  // namespace

TEST_F(AppDirectoriesTest, CreatesTheMissingWorkingDirectoryOwnerOnly) {
  // Several levels are missing, so creating just the last one would not be enough.
  setDataHome(scratch_.filePath("not/yet/there"));
  const QString support = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  // Stops the test before anything is created if the path does not lie in the scratch folder, for
  // example because the platform ignores the variable.
  ASSERT_TRUE(support.startsWith(scratch_.path()));
  ASSERT_FALSE(QFileInfo::exists(support));

  testing_support::LogCapture logs;
  rt::ProviderContainer c;
  const Directories dirs = c.read(appDirectoriesProvider);

  EXPECT_EQ(dirs.baseDir, support);
  EXPECT_EQ(dirs.workingDir, support);
  EXPECT_EQ(dirs.tempDir, QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::TempLocation)));
  ASSERT_TRUE(QFileInfo(support).isDir());
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(support).constData(), &st), 0);
  // The mask drops the file type bits and keeps the permissions: 0700 leaves group and others with
  // nothing.
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  const auto records = logs.records();
  ASSERT_EQ(records.size(), 1u);
  const auto& line = records[0];
  EXPECT_EQ(line.level, LogLevel::Debug);
  EXPECT_EQ(line.loggerName, "AppDirectories");
  EXPECT_EQ(line.message,
            "dirs: (baseDir: " + support + ", tempDir: " + dirs.tempDir + ", workingDir: " + support + ")");
}

TEST_F(AppDirectoriesTest, IsComputedOncePerContainer) {
  setDataHome(scratch_.filePath("data"));
  rt::ProviderContainer c;
  const Directories first = c.read(appDirectoriesProvider);
  // Computing the directories again would create the folder again. An equal answer while the
  // folder stays gone shows that the second read used the kept value.
  ASSERT_TRUE(QDir(first.workingDir).removeRecursively());
  EXPECT_EQ(c.read(appDirectoriesProvider), first);
  EXPECT_FALSE(QFileInfo::exists(first.workingDir));
}

TEST_F(AppDirectoriesTest, FailsWhenTheDirectoryCannotBeCreated) {
  // A plain file takes the place of a parent directory. Creating a folder below it fails even for
  // root, which a folder without write permission would not ensure.
  QFile blocker(scratch_.filePath("blocker"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  setDataHome(scratch_.filePath("blocker/data"));
  rt::ProviderContainer c;
  try {
    c.read(appDirectoriesProvider);
    FAIL() << "expected a failure";
  } catch (const rt::Error& e) {
    EXPECT_TRUE(e.message().startsWith("cannot create directory")) << e.message().toStdString();
  }
}

TEST_F(AppDirectoriesTest, DatabaseDirectoryIsTheApplicationSupportDirectoryHere) {
  setDataHome(scratch_.filePath("db-home"));
  // No container is involved here: the call itself must create the directory, as nothing else has
  // made it.
  const QString dir = AppDirectories::getDatabaseDirectory();
  EXPECT_EQ(dir, QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
  EXPECT_TRUE(QFileInfo(dir).isDir());
}
