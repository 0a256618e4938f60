#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <functional>

#include "support/dies_with_parent.h"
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

    for (QProcess* p : {&server_, &host_process_, &second_}) testing_support::dieWithParent(*p);
    // Xvfb picks a free display and writes its number to stdout.
    server_.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                         QStringLiteral("tcp"), QStringLiteral("-noreset"), QStringLiteral("-screen"),
                         QStringLiteral("0"), QStringLiteral("1280x800x24")});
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
    stop(second_);
    stop(host_process_);
    stop(server_);
  }

  // The host's environment: this display, and a home and data folders of
  // this test only (the app allows one running copy per data folder).
  QProcessEnvironment hostEnvironment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display_);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    const QString home = home_.path();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
    QDir(home).mkpath(QStringLiteral("run"));
    QFile::setPermissions(home + QStringLiteral("/run"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/run"));
    env.insert(QStringLiteral("QINGSUN_SETTINGS"), home + QStringLiteral("/settings.json"));
    // No session bus: the tray is the X11 one, and no keychain is asked.
    env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    // Under AddressSanitizer the host's leak report is the GL and X driver
    // libraries Qt unloads at exit ("<unknown module>" frames no suppression
    // can name); the app's own code is leak-checked in process.
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    return env;
  }
  QString dataDir() const { return home_.path() + QStringLiteral("/data/青隼"); }

  // Starts the host and waits for its window.
  std::uint64_t startHost(X11Client& x) {
    host_process_.setProcessEnvironment(hostEnvironment());
    host_process_.setProcessChannelMode(QProcess::ForwardedChannels);
    host_process_.start(host_, {});
    if (!host_process_.waitForStarted(5000)) return 0;
    std::uint64_t window = 0;
    waitFor([&] { return (window = x.mappedWindowOfProcess(host_process_.processId())) != 0; }, 30000);
    return window;
  }

  QString host_;
  QString display_;
  QTemporaryDir home_;
  QProcess server_;
  QProcess host_process_;
  QProcess second_;
};

TEST_F(HostProcessTest, ClosingTheWindowHidesItIntoTheTray) {
  X11Client x(display_);
  ASSERT_TRUE(x.isOpen());
  ASSERT_TRUE(x.claimSystemTray());
  // The window appears once App has shown its root view.
  const std::uint64_t window = startHost(x);
  ASSERT_NE(window, 0u) << "the host never showed its window";
  EXPECT_EQ(x.title(window), QStringLiteral("青隼"));
  EXPECT_FALSE(x.hasWmState(window, "_NET_WM_STATE_SKIP_TASKBAR"));

  // Closing is prevented once the first frame is drawn.
  QThread::msleep(500);
  x.requestClose(window);
  ASSERT_TRUE(waitFor([&] { return !x.isMapped(window); }, 10000)) << "the window did not close";
  // The state follows the unmapping in the same batch of requests.
  EXPECT_TRUE(waitFor([&] { return x.hasWmState(window, "_NET_WM_STATE_SKIP_TASKBAR"); }, 5000))
      << "the app is still in the task switcher";
  EXPECT_FALSE(host_process_.waitForFinished(1500)) << "the host ended with " << host_process_.exitCode();
  EXPECT_EQ(host_process_.state(), QProcess::Running);

  // A second launch brings the running window back and ends by itself.
  second_.setProcessEnvironment(hostEnvironment());
  second_.start(host_, {});
  ASSERT_TRUE(second_.waitForFinished(30000));
  EXPECT_EQ(second_.exitCode(), 0);
  EXPECT_TRUE(second_.readAllStandardError().contains("already running"));
  ASSERT_TRUE(waitFor([&] { return x.isMapped(window); }, 10000)) << "the running window was not raised";
  EXPECT_TRUE(waitFor([&] { return !x.hasWmState(window, "_NET_WM_STATE_SKIP_TASKBAR"); }, 5000))
      << "the app did not come back to the task switcher";
  EXPECT_EQ(host_process_.state(), QProcess::Running);
}

TEST_F(HostProcessTest, WithoutATrayClosingKeepsTheWindowWithinReach) {
  X11Client x(display_);
  ASSERT_TRUE(x.isOpen());
  const std::uint64_t window = startHost(x);
  ASSERT_NE(window, 0u) << "the host never showed its window";
  QThread::msleep(500);
  x.requestClose(window);
  // Only minimised (which needs a window manager to show): never hidden.
  EXPECT_FALSE(waitFor([&] { return !x.isMapped(window); }, 2000));
  EXPECT_FALSE(x.hasWmState(window, "_NET_WM_STATE_SKIP_TASKBAR"));
  EXPECT_EQ(host_process_.state(), QProcess::Running);
}

TEST_F(HostProcessTest, AFailingStartUpStepShowsItsNameAndEndsWithStatusOne) {
  // A store that cannot be read: a folder where its file belongs.
  ASSERT_TRUE(QDir().mkpath(dataDir() + QStringLiteral("/shared_preferences.json")));
  X11Client x(display_);
  ASSERT_TRUE(x.isOpen());
  host_process_.setProcessEnvironment(hostEnvironment());
  host_process_.start(host_, {});
  ASSERT_TRUE(host_process_.waitForStarted(5000));
  std::uint64_t box = 0;
  ASSERT_TRUE(waitFor([&] { return (box = x.mappedWindowOfProcess(host_process_.processId())) != 0; }, 30000))
      << "no message was shown";
  EXPECT_EQ(host_process_.state(), QProcess::Running);
  x.requestClose(box);
  ASSERT_TRUE(host_process_.waitForFinished(10000)) << "the host kept running after the message";
  EXPECT_EQ(host_process_.exitCode(), 1);
  const QByteArray err = host_process_.readAllStandardError();
  EXPECT_TRUE(err.contains("[sb plugin bootstrap] error: ")) << err.toStdString();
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
