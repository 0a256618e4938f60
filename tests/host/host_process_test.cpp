#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <functional>

#include "x11_client.h"

namespace {

bool waitFor(const std::function<bool()>& done, int timeoutMs) {
  for (int waited = 0; waited < timeoutMs; waited += 50) {
    if (done()) return true;
    QThread::msleep(50);
  }
  return done();
}

void stop(QProcess& process) {
  if (process.state() == QProcess::NotRunning) return;
  process.terminate();
  if (!process.waitForFinished(5000)) {
    process.kill();
    process.waitForFinished(5000);
  }
}

// The real host on its own X server, so that its window can be closed the way
// a user closes it.
class HostProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
#ifndef KR_HAVE_X11
    GTEST_SKIP() << "built without X11";
#endif
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty()) GTEST_SKIP() << "Xvfb is not installed";
    host_ = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("青隼"));
    ASSERT_TRUE(QFileInfo::exists(host_)) << host_.toStdString();

    // Xvfb picks a free display and writes its number to stdout.
    server_.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                         QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                         QStringLiteral("1280x800x24")});
    ASSERT_TRUE(server_.waitForStarted(5000));
    QByteArray number;
    ASSERT_TRUE(waitFor(
        [&] {
          server_.waitForReadyRead(50);
          number += server_.readAllStandardOutput();
          return number.contains('\n');
        },
        10000));
    display_ = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
  }

  void TearDown() override {
    stop(host_process_);
    stop(server_);
  }

  QString host_;
  QString display_;
  QProcess server_;
  QProcess host_process_;
};

TEST_F(HostProcessTest, ClosingTheWindowLeavesTheProcessRunning) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("DISPLAY"), display_);
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  host_process_.setProcessEnvironment(env);
  host_process_.setProcessChannelMode(QProcess::ForwardedChannels);
  host_process_.start(host_, {});
  ASSERT_TRUE(host_process_.waitForStarted(5000));

  X11Client x(display_);
  ASSERT_TRUE(x.isOpen());
  // The window appears once App has shown its root view.
  std::uint64_t window = 0;
  ASSERT_TRUE(waitFor([&] { return (window = x.mappedWindowOfProcess(host_process_.processId())) != 0; }, 30000))
      << "the host never showed its window";

  x.requestClose(window);
  ASSERT_TRUE(waitFor([&] { return !x.isMapped(window); }, 10000)) << "the window did not close";

  EXPECT_FALSE(host_process_.waitForFinished(1500)) << "the host ended with " << host_process_.exitCode();
  EXPECT_EQ(host_process_.state(), QProcess::Running);
}

TEST_F(HostProcessTest, EndsWithAnErrorWhenAppIsMissing) {
  // A copy of the host in a folder without App.
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString lone = dir.filePath(QStringLiteral("青隼"));
  ASSERT_TRUE(QFile::copy(host_, lone));
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("DISPLAY"), display_);
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  // The copy still needs the embedding and plug-in libraries of the build.
  env.insert(QStringLiteral("LD_LIBRARY_PATH"), QCoreApplication::applicationDirPath());
  host_process_.setProcessEnvironment(env);
  host_process_.start(lone, {});
  ASSERT_TRUE(host_process_.waitForFinished(30000));
  EXPECT_EQ(host_process_.exitCode(), 1);
  EXPECT_TRUE(host_process_.readAllStandardError().contains("app library not found"));
}

}  // namespace
