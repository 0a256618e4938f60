#include <gtest/gtest.h>
#include <signal.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <functional>

#include "support/dies_with_parent.h"
#include "support/free_engine_ports.h"
#include "support/local_http_server.h"
#include "support/stand_in_api_server.h"

namespace {

const QString kPassword = QStringLiteral("recovery-node-secret");
const QString kMethod = QStringLiteral("chacha20-ietf-poly1305");
// The user's own setting, and what the engine sets while connected.
const QJsonObject kOwn{{"mode", "auto"}, {"http", "10.0.0.1:3128"}, {"https", ""}, {"socks", ""}};

bool waitFor(const std::function<bool()>& done, int timeoutMs) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < timeoutMs) {
    if (done()) return true;
    QThread::msleep(25);
  }
  return done();
}

void stop(QProcess& p) {
  if (p.state() == QProcess::NotRunning) return;
  p.terminate();
  if (!p.waitForFinished(10000)) {
    p.kill();
    p.waitForFinished(5000);
  }
}

// The real host on an X server of its own, against the stand-in server and
// Debian's ss-server, with the engine's file backend as the desktop's proxy
// setting. It is driven the way a user drives it (xdotool clicks).
class HostProxyRecovery : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* tool : {"Xvfb", "xdotool", "ss-server"})
      if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) GTEST_SKIP() << tool << " missing";
    if (qEnvironmentVariableIsEmpty("KR_SOURCE_DIR")) GTEST_SKIP() << "run through ctest (KR_SOURCE_DIR)";
    host_ = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("青隼"));
    ASSERT_TRUE(QFile::exists(host_));

    for (QProcess* p : {&xvfb_, &ss_, &app_}) testing_support::dieWithParent(*p);
    xvfb_.start(QStringLiteral("Xvfb"),
                {"-displayfd", "1", "-nolisten", "tcp", "-noreset", "-screen", "0", "1280x800x24"});
    ASSERT_TRUE(xvfb_.waitForStarted(5000));
    QByteArray number;
    ASSERT_TRUE(waitFor(
        [&] {
          xvfb_.waitForReadyRead(50);
          number += xvfb_.readAllStandardOutput();
          return number.contains('\n');
        },
        10000));
    display_ = QStringLiteral(":") + QString::fromLatin1(number.trimmed());

    const quint16 ssPort = testing_support::LocalHttpServer::unusedPort();
    ss_.start(QStringLiteral("ss-server"),
              {"-s", "127.0.0.1", "-p", QString::number(ssPort), "-k", kPassword, "-m", kMethod});
    ASSERT_TRUE(ss_.waitForStarted());
    const QJsonArray nodes{QJsonObject{{"type", "shadowsocks"},
                                       {"host", "127.0.0.1"},
                                       {"port", ssPort},
                                       {"method", kMethod},
                                       {"password", kPassword}}};
    ASSERT_TRUE(server_.start(
        {QStringLiteral("--local-nodes"), QString::fromUtf8(QJsonDocument(nodes).toJson(QJsonDocument::Compact))}))
        << server_.error().toStdString();
  }
  void TearDown() override {
    stop(app_);
    stop(ss_);
    stop(xvfb_);
  }

  QString desktopFile() const { return home_.filePath(QStringLiteral("desktop-proxy.json")); }
  QJsonObject desktop() const {
    QFile f(desktopFile());
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(f.readAll()).object();
  }
  bool pointsAtTheEngine() const {
    return desktop().value("http").toString() == QStringLiteral("127.0.0.1:%1").arg(ports_.mixed);
  }

  // A fresh sign-in each start: without a keyring the token is not kept.
  void prepareHome() {
    QFile own(desktopFile());
    ASSERT_TRUE(own.open(QIODevice::WriteOnly | QIODevice::Truncate));
    own.write(QJsonDocument(kOwn).toJson());
    own.close();
    const QString data = home_.filePath(QStringLiteral(".local/share/青隼"));
    ASSERT_TRUE(QDir().mkpath(data));
    QFile prefs(data + QStringLiteral("/shared_preferences.json"));
    ASSERT_TRUE(prefs.open(QIODevice::WriteOnly | QIODevice::Truncate));
    prefs.write(R"({"onboarding_completed": true})");
  }

  // Starts the host on the log-in page and answers its window.
  QString startHost() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display_);
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("HOME", home_.path());
    for (const char* v : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "QINGSUN_TEST_MODE"}) env.remove(v);
    env.insert("XDG_RUNTIME_DIR", home_.path());
    env.insert("QINGSUN_SETTINGS", server_.settingsPath());
    env.insert("QINGSUN_START_ROUTE", "/login");
    env.insert("ENGINE_SYSTEM_PROXY", "file:" + desktopFile());
    env.insert("QINGSUN_MIXED_PORT", QString::number(ports_.mixed));
    env.insert("QINGSUN_LOCAL_DNS_PORT", QString::number(ports_.dns));
    env.remove("DBUS_SESSION_BUS_ADDRESS");
    // Under AddressSanitizer the host's leak report is the GL and X driver
    // libraries Qt unloads at exit (frames of "<unknown module>", which no
    // suppression can name); the app's own code is leak-checked in process.
    env.insert("ASAN_OPTIONS", "detect_leaks=0");
    app_.setProcessEnvironment(env);
    app_.setProcessChannelMode(QProcess::ForwardedChannels);
    app_.start(host_, {});
    if (!app_.waitForStarted(5000)) return {};
    QString window;
    waitFor(
        [&] {
          const QStringList ids =
              xdotool({"search", "--onlyvisible", "--pid", QString::number(app_.processId())}).split('\n');
          for (const QString& id : ids)
            if (!id.trimmed().isEmpty() && xdotool({"getwindowgeometry", id.trimmed()}).contains("395x740"))
              window = id.trimmed();
          return !window.isEmpty();
        },
        90000);  // a loaded machine starts a debug build slowly
    return window;
  }
  QString xdotool(const QStringList& args) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display_);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("xdotool"), args);
    p.waitForFinished(10000);
    return QString::fromUtf8(p.readAllStandardOutput());
  }
  void click(const QString& window, int x, int y) {
    xdotool({"mousemove", "--window", window, QString::number(x), QString::number(y), "click", "1"});
  }
  bool asked(const QString& path) {
    return server_.hook("GET", QStringLiteral("api_requests")).contains(path.toUtf8());
  }
  // Guest sign-in, then the connect button once the home page is up.
  void pressConnect(const QString& window) {
    server_.hook("POST", QStringLiteral("reset"));
    QThread::msleep(2000);
    ASSERT_TRUE(waitFor(
        [&] {
          click(window, 197, 592);  // "游客体验"
          return waitFor([&] { return asked("/api/bulletin_list"); }, 3000);
        },
        15000))
        << "never signed in";
    QThread::msleep(2500);
    click(window, 197, 372);  // the connect button
    ASSERT_TRUE(waitFor([&] { return asked("/api/start_connect"); }, 15000)) << "the press did not connect";
  }

  QTemporaryDir home_;
  testing_support::FreeEnginePorts ports_;
  QString host_, display_;
  QProcess xvfb_, ss_, app_;
  testing_support::StandInApiServer server_;
};

TEST_F(HostProxyRecovery, AKillAtAnyMomentLeavesTheDesktopSettingToTheNextStart) {
  // Milliseconds after the press; -1: once connected.
  for (const int afterPress : {30, 400, 1500, -1}) {
    SCOPED_TRACE(afterPress);
    prepareHome();
    const QString window = startHost();
    ASSERT_FALSE(window.isEmpty()) << "the host never showed its window";
    pressConnect(window);
    if (HasFatalFailure()) return;
    if (afterPress >= 0) {
      QThread::msleep(afterPress);
    } else {
      ASSERT_TRUE(waitFor([&] { return pointsAtTheEngine(); }, 30000)) << "never connected";
      QThread::msleep(1000);
    }
    ::kill(static_cast<pid_t>(app_.processId()), SIGKILL);
    ASSERT_TRUE(app_.waitForFinished(5000));
    if (afterPress < 0) ASSERT_TRUE(pointsAtTheEngine()) << "the kill is what leaves it pointing at a dead port";

    // The next start puts the user's own setting back before its first page.
    const QString again = startHost();
    ASSERT_FALSE(again.isEmpty());
    EXPECT_EQ(desktop(), kOwn) << QJsonDocument(desktop()).toJson().toStdString();
    stop(app_);
  }
}

TEST_F(HostProxyRecovery, SigtermWhileConnectedQuitsInTimeAndRestoresTheSetting) {
  prepareHome();
  const QString window = startHost();
  ASSERT_FALSE(window.isEmpty());
  pressConnect(window);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(waitFor([&] { return pointsAtTheEngine(); }, 30000)) << "never connected";
  QThread::msleep(1000);
  QElapsedTimer quitting;
  quitting.start();
  app_.terminate();
  // Abort (2 s) and engine stop (5 s) are the quit's limits.
  ASSERT_TRUE(app_.waitForFinished(9000)) << "still running after the quit's limits";
  EXPECT_EQ(app_.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(app_.exitCode(), 0);
  EXPECT_LT(quitting.elapsed(), 7500);
  EXPECT_EQ(desktop(), kOwn) << QJsonDocument(desktop()).toJson().toStdString();
}

}  // namespace
