/*
 * Checks where the native library is looked for and what happens when the file or one of its
 * functions is missing. The library is opened by the call that needs it, so a failure shows up
 * there and a later call tries again. Tests choose the file through setPathForTesting, which the
 * fixture's TearDown clears; the test of the default path changes an environment variable instead,
 * which a guard restores.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <thread>
#include <vector>

#include "fake_engine_fixture.h"
#include "log_capture.h"
#include "runtime/error_text.h"

using namespace proxy_core;

namespace {

// Puts an environment variable back when the scope ends. had_ is kept apart from the old value
// because an unset variable and an empty one both read as empty, and only one of them must be
// unset again.
class EnvGuard {
 public:
  explicit EnvGuard(const char* name) : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {}
  ~EnvGuard() { had_ ? qputenv(name_, old_) : qunsetenv(name_); }

 private:
  // Just the pointer is kept, so the name must outlive the guard, as a string literal does.
  const char* name_;
  bool had_;
  QByteArray old_;
};

}  // namespace

TEST(SingboxLibraryLoaderTest, OpensFromTheApplicationFolderOnly) {
  EnvGuard guard("QINGSUN_TEST_MODE");
  const QString appDir = QCoreApplication::applicationDirPath();
  // Unset explicitly, since the test run itself may have the variable set.
  qunsetenv("QINGSUN_TEST_MODE");
  EXPECT_EQ(SingboxLibraryLoader::defaultPath(), appDir + "/libcore.so");
  qputenv("QINGSUN_TEST_MODE", "1");
  EXPECT_EQ(SingboxLibraryLoader::defaultPath(), appDir + "/libcore/libcore.so");
  EXPECT_TRUE(QDir::isAbsolutePath(SingboxLibraryLoader::defaultPath()));
}

TEST_F(FakeEngineTest, MissingLibraryFailsTheCallAndIsTriedAgain) {
  QTemporaryDir dir;
  const QString path = dir.filePath("libcore.so");
  SingboxLibraryLoader::setPathForTesting(path);
  LogCapture log;

  try {
    // A library that cannot be opened is thrown when the operation runs; the returned error text
    // is for what the engine itself answers.
    run(service->stop());
    FAIL() << "no exception";
  } catch (const rt::Error& e) {
    EXPECT_TRUE(e.message().contains("libcore.so")) << e.message().toStdString();
  }
  EXPECT_TRUE(log.contains("Debug [FFISingboxService] singbox native libs path: \"" + path + "\""));
  // This call is not deferred, so it throws directly.
  EXPECT_THROW(service->watchActiveGroups(), rt::Error);

  // The library appears: the next call opens it (a copy, so a fresh instance).
  ASSERT_TRUE(QFile::copy(QString::fromUtf8(FAKE_CORE_PATH), path));
  EXPECT_TRUE(run(service->stop()).has_value());
  EXPECT_EQ(fake_call_count(), 0u);  // the linked fake was not the one called
}

TEST_F(FakeEngineTest, RelativeLibraryPathIsRefused) {
  // A bare file name would leave the choice of folder to the system loader's search path.
  SingboxLibraryLoader::setPathForTesting(QStringLiteral("libfake_core.so"));
  EXPECT_THROW(run(service->stop()), rt::Error);
}

TEST_F(FakeEngineTest, MissingSymbolFailsOnlyItsOwnCallEachTime) {
  SingboxLibraryLoader::setPathForTesting(QString::fromUtf8(FAKE_CORE_NO_URL_TEST_PATH));
  // The second round shows that a failed lookup is not remembered as done: it must throw again and
  // not call a null function.
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      run(service->urlTest("select"));
      FAIL() << "no exception";
    } catch (const rt::Error& e) {
      EXPECT_TRUE(e.message().contains("urlTest")) << e.message().toStdString();
    }
  }
  EXPECT_TRUE(run(service->stop()).has_value());
}

TEST_F(FakeEngineTest, ConcurrentFirstCallsOpenAndResolveOnce) {
  constexpr int kThreads = 8;
  // Sized before the threads start, and each thread writes only its own index, so the vectors need
  // no lock.
  std::vector<std::shared_ptr<SingboxNativeLibrary>> seen(kThreads);
  // A successful stop gives an empty string, so the start value must differ to reveal a thread
  // that never stored a result.
  std::vector<QString> results(kThreads, QStringLiteral("unset"));
  {
    // jthread joins in its destructor, so the end of this scope guarantees that the threads are
    // done before the results are read.
    std::vector<std::jthread> threads;
    for (int i = 0; i < kThreads; ++i)
      threads.emplace_back([&, i] {
        seen[i] = FFISingboxService::_box();
        results[i] = seen[i]->stop();
      });
  }
  for (int i = 0; i < kThreads; ++i) {
    EXPECT_EQ(seen[i], seen[0]);
    EXPECT_EQ(results[i], QString());
  }
  EXPECT_EQ(fake_call_count(), std::size_t(kThreads));
}
