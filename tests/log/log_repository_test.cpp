#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "proxy_core/core/logger/file_log_printer.h"
#include "proxy_core/features/log/log_repository_impl.h"
#include "proxy_core/features/log/log_repository_provider.h"
#include "support/event_loop.h"
#include "support/files.h"

using namespace proxy_core;
using testing_support::await;
using testing_support::fileMode;
using testing_support::readFile;
using testing_support::writeFile;

namespace {

class FixedDirectories : public AppDirectories {
 public:
  explicit FixedDirectories(QString dir) : dir_(std::move(dir)) {}
  Directories build() override { return {dir_, dir_, dir_}; }

 private:
  QString dir_;
};

}  // namespace

TEST(LogPathResolver, NamesBothFilesInTheWorkingDirectory) {
  QTemporaryDir dir;
  rt::ProviderContainer c(
      {appDirectoriesProvider.overrideWith([path = dir.path()] { return std::make_shared<FixedDirectories>(path); })});
  const auto paths = c.read(logPathResolverProvider);
  EXPECT_EQ(paths.appFile(), dir.filePath("app.log"));
  EXPECT_EQ(paths.coreFile(), dir.filePath("box.log"));
}

TEST(LogRepositoryImpl, InitEmptiesBothFiles) {
  QTemporaryDir dir;
  const LogPathResolver paths{dir.path()};
  writeFile(paths.appFile(), "old app lines\n");
  writeFile(paths.coreFile(), "old engine lines\n");

  LogRepositoryImpl repository(paths);
  EXPECT_TRUE(await(repository.init()()).has_value());
  EXPECT_EQ(readFile(paths.appFile()), "");
  EXPECT_EQ(readFile(paths.coreFile()), "");
}

TEST(LogRepositoryImpl, InitCreatesTheMissingWorkingDirectoryAndFilesOwnerOnly) {
  QTemporaryDir dir;
  const LogPathResolver paths{dir.filePath("missing/work")};
  LogRepositoryImpl repository(paths);
  EXPECT_TRUE(await(repository.init()()).has_value());
  EXPECT_TRUE(QFileInfo(paths.workingDir).isDir());
  for (const QString& file : {paths.appFile(), paths.coreFile()}) {
    EXPECT_EQ(readFile(file), "");
    EXPECT_EQ(fileMode(file), 0600u) << file.toStdString();
  }
}

TEST(LogRepositoryImpl, FailureBecomesUnexpectedLogFailure) {
  QTemporaryDir dir;
  writeFile(dir.filePath("work"), "a file where the folder should be");
  LogRepositoryImpl repository(LogPathResolver{dir.filePath("work")});
  const auto result = await(repository.init()());
  ASSERT_FALSE(result.has_value());
  const QString expectedError = "not a directory: " + dir.filePath("work");
  EXPECT_EQ(result.error(), LogFailure::unexpected(expectedError));
  EXPECT_EQ(result.error().toString(), "LogFailure.unexpected(error: " + expectedError + ", stackTrace: null)");
}

TEST(LogRepositoryImpl, AppLogKeepsOnlyLinesLoggedAfterInit) {
  QTemporaryDir dir;
  const LogPathResolver paths{dir.path()};
  FileLogPrinter printer(paths.appFile());
  const auto line = [](QString message) {
    return LogRecord{LogLevel::Info, std::move(message), "bootstrap", std::chrono::system_clock::now(), {}, {}};
  };
  printer.print(line("step directories"));
  ASSERT_TRUE(await(LogRepositoryImpl(paths).init()()).has_value());
  printer.print(line("step logs repository done"));

  const QByteArray text = readFile(paths.appFile());
  EXPECT_FALSE(text.contains("step directories"));
  EXPECT_TRUE(text.endsWith(" - [I] bootstrap: step logs repository done\n"));
  EXPECT_EQ(text.count('\n'), 1);
}

TEST(LogRepositoryProvider, CompletesWithTheRepositoryOrFailsWithItsFailure) {
  QTemporaryDir dir;
  rt::ProviderContainer ok({logPathResolverProvider.overrideWithValue(LogPathResolver{dir.filePath("logs")})});
  EXPECT_NE(await(ok.future(logRepositoryProvider)), nullptr);
  EXPECT_TRUE(QFile::exists(dir.filePath("logs/box.log")));

  writeFile(dir.filePath("blocked"), "");
  rt::ProviderContainer failing({logPathResolverProvider.overrideWithValue(LogPathResolver{dir.filePath("blocked")})});
  try {
    await(failing.future(logRepositoryProvider));
    FAIL() << "expected a LogFailure";
  } catch (const LogFailure& failure) {
    EXPECT_EQ(failure, LogFailure::unexpected("not a directory: " + dir.filePath("blocked")));
  }
  EXPECT_TRUE(failing.read(logRepositoryProvider).hasError());
}
