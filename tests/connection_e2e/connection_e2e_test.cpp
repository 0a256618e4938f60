// The whole proxy core against the real engine library and a real
// shadowsocks server: start-up, add a generated profile, connect, watch the
// active outbound and its measured delay, carry a request, disconnect.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "proxy_core/bootstrap/bootstrap.h"
#include "proxy_core/core/app_info/environment.h"
#include "proxy_core/core/database/app_database_provider.h"
#include "proxy_core/core/directories/app_directories.h"
#include "proxy_core/core/preferences/shared_preferences_provider.h"
#include "proxy_core/features/connection/notifier/connection_notifier.h"
#include "proxy_core/features/profile/notifier/active_profile.h"
#include "proxy_core/features/profile/notifier/add_profile.h"
#include "proxy_core/features/proxy/notifier/active_proxy_notifier.h"
#include "runtime/error_text.h"
#include "runtime/settings.h"
#include "support/dies_with_parent.h"
#include "support/event_loop.h"
#include "support/folder_directories.h"
#include "support/local_http_server.h"

using namespace proxy_core;
using testing_support::processUntil;

namespace {

// Returns a config with one shadowsocks node that points at the local server. The listen ports
// 2080 and 6450 are fixed text; the test sends its request to the mixed port it writes into the
// preferences instead.
QString nodeConfig(quint16 ssPort, const QString& password) {
  // The shape the connect flow generates, reduced to one node.
  const auto text = QStringLiteral(R"({
    "log": {"level": "warn", "output": "box.log", "timestamp": true},
    "dns": {"servers": [{"tag": "dns-direct", "address": "127.0.0.1", "detour": "direct"}], "final": "dns-direct"},
    "inbounds": [
      {"type": "mixed", "tag": "mixed-in", "listen": "127.0.0.1", "listen_port": 2080},
      {"type": "direct", "tag": "dns-in", "listen": "127.0.0.1", "listen_port": 6450}],
    "outbounds": [
      {"type": "selector", "tag": "select", "outbounds": ["auto", "proxy-0"], "default": "auto"},
      {"type": "direct", "tag": "direct"},
      {"type": "block", "tag": "block"},
      {"type": "shadowsocks", "tag": "proxy-0", "server": "127.0.0.1", "server_port": %1,
       "method": "chacha20-ietf-poly1305", "password": "%2"}],
    "route": {"final": "select"}
  })");
  // Each arg() call replaces the lowest-numbered marker left, so the port fills %1 and the
  // password then fills %2. With the password last, a percent sign in it is not taken for another
  // marker.
  return text.arg(ssPort).arg(password);
}

struct Subscriptions {
  rt::Subscription connection;
  rt::Subscription proxy;
};

// Runs the start-up as a task and reports through the pointers, whose targets must outlive it. A
// thrown error becomes text and done is set on both paths, so the waiting test goes on at once
// instead of running into its timeout.
rt::Task<void> runBootstrap(rt::ProviderContainer* c, std::optional<QString>* error, bool* done) {
  try {
    co_await lazyBootstrap(*c);
  } catch (...) {
    *error = rt::describeError(std::current_exception());
  }
  *done = true;
}

// The config is taken by value because the caller passes a temporary, which is gone while the
// coroutine may still be suspended. Nothing is caught here: a throw would leave done false and
// show up as a timeout.
rt::Task<void> addProfile(rt::ProviderContainer* c, QString config, AddProfileOutcome* out, bool* done) {
  auto adder = c->notifier(addProfileProvider);
  *out = co_await adder->add(config, QStringLiteral("青隼"));
  *done = true;
}

}  // namespace

TEST(ConnectionEndToEndTest, ConnectCarryTrafficAndDisconnect) {
  if (!QFile::exists("/usr/bin/ss-server")) GTEST_SKIP() << "ss-server is not installed";
  // Test mode moves the standard paths away from the user's own folders.
  QStandardPaths::setTestModeEnabled(true);
  // Declared before the container, so the folder is removed only after the container is destroyed.
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString folder = dir.path();

  // The page behind the proxy, also the connectivity check.
  testing_support::LocalHttpServer web([](const testing_support::RecordedRequest& r) {
    testing_support::CannedReply reply;
    // The check address gets an empty 204 and other targets get a 200 with the text that the
    // request at the end looks for.
    reply.status = r.target.endsWith("/generate_204") ? 204 : 200;
    if (reply.status == 200) reply.body = "hello through the tunnel";
    return reply;
  });
  rt::Settings::instance().setValues({{"connection_test_url", web.url("/generate_204")}});

  const quint16 ssPort = testing_support::LocalHttpServer::unusedPort();
  const QString password = QStringLiteral("e2e-secret-pass");
  QProcess ss;
  testing_support::dieWithParent(ss);
  ss.start("/usr/bin/ss-server",
           {"-s", "127.0.0.1", "-p", QString::number(ssPort), "-k", password, "-m", "chacha20-ietf-poly1305"});
  ASSERT_TRUE(ss.waitForStarted());
  // waitForStarted() only tells that the process runs, not that it listens yet. The pause gives it
  // time to open its port.
  QThread::msleep(300);

  const quint16 mixedPort = testing_support::LocalHttpServer::unusedPort();
  const quint16 dnsPort = testing_support::LocalHttpServer::unusedPort();
  {
    // The block closes the file, so the whole JSON is on disk before the container is built on
    // this folder.
    QFile prefs(folder + "/prefs.json");
    ASSERT_TRUE(prefs.open(QIODevice::WriteOnly));
    prefs.write(
        QJsonDocument::fromVariant(QVariantMap{{"mixed-port", mixedPort}, {"local-dns-port", dnsPort}}).toJson());
  }

  rt::ProviderContainer c(testing_support::proxyCoreIn(folder));

  std::optional<QString> bootError;
  bool booted = false;
  // The task stays in a variable while processUntil runs the event loop that carries it forward.
  // The same holds for the tasks kept below.
  auto boot = runBootstrap(&c, &bootError, &booted);
  ASSERT_TRUE(processUntil([&] { return booted; }, 10000));
  ASSERT_FALSE(bootError) << bootError->toStdString();

  AddProfileOutcome outcome;
  bool added = false;
  // Holds the provider while the add runs over several turns of the event loop.
  auto keepAdder = c.hold(addProfileProvider);
  auto add = addProfile(&c, nodeConfig(ssPort, password), &outcome, &added);
  ASSERT_TRUE(processUntil([&] { return added; }, 10000));
  ASSERT_TRUE(outcome.added()) << outcome.failureText.toStdString();
  // A finished add does not prove that the active profile has arrived. hasData() alone is not
  // enough either, because the data may be an empty optional.
  ASSERT_TRUE(processUntil([&] {
    const auto active = c.read(activeProfileProvider);
    return active.hasData() && active.valueOrNull()->has_value();
  }));

  // Declared after the container, so the subscriptions end before it does.
  Subscriptions subs;
  subs.connection = c.hold(connectionNotifierProvider);
  auto status = [&] { return c.read(connectionNotifierProvider); };
  auto toggle = c.notifier(connectionNotifierProvider)->toggleConnection();
  // hasData() is tested first because there may be no value to look into while the state is
  // loading or failed.
  ASSERT_TRUE(processUntil([&] { return status().hasData() && status().valueOrNull()->isConnected(); }, 15000))
      << (status().hasError() ? status().errorText().toStdString() : status().valueOrNull()->format().toStdString());

  // The active outbound arrives with the first group message; a delay test
  // fills in its delay.
  subs.proxy = c.hold(activeProxyNotifierProvider);
  auto proxy = [&] { return c.read(activeProxyNotifierProvider); };
  ASSERT_TRUE(processUntil([&] { return proxy().hasData(); }, 10000)) << proxy().errorText().toStdString();
  // "auto" is the default of the selector in the config.
  EXPECT_EQ(proxy().valueOrNull()->tag, "auto");
  c.notifier(activeProxyNotifierProvider)->urlTest("select");
  ASSERT_TRUE(processUntil(
      [&] {
        // One copy serves all the checks, so they judge the same reading. Only delays strictly
        // between 0 and 65535 end the wait: 120 does, while 0 and 65535 keep it going.
        const auto p = proxy();
        return p.hasData() && p.valueOrNull()->urlTestDelay > 0 && p.valueOrNull()->urlTestDelay < 65535;
      },
      15000));

  // A request through the mixed port reaches the page over the node.
  QNetworkAccessManager nam;
  // The proxy is set on this manager alone, so other requests in the process keep their own route.
  nam.setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, "127.0.0.1", mixedPort));
  QNetworkReply* reply = nam.get(QNetworkRequest(QUrl(web.url("/page"))));
  ASSERT_TRUE(processUntil([&] { return reply->isFinished(); }, 10000));
  EXPECT_EQ(reply->error(), QNetworkReply::NoError) << reply->errorString().toStdString();
  EXPECT_EQ(reply->readAll(), "hello through the tunnel");
  reply->deleteLater();

  // The same call that connected now disconnects, since the state is connected.
  auto off = c.notifier(connectionNotifierProvider)->toggleConnection();
  ASSERT_TRUE(processUntil([&] { return status().hasData() && status().valueOrNull()->isDisconnected(); }, 10000));
  EXPECT_EQ(status().valueOrNull()->format(), "DISCONNECTED");
  // With the connection gone there is no active outbound, and its provider turns to an error. That
  // can come after the status change, so it gets its own wait.
  ASSERT_TRUE(processUntil([&] { return proxy().hasError(); }, 5000));

  // Asks the server to end and waits up to three seconds, so it is normally gone before the
  // QProcess object is destroyed.
  ss.terminate();
  ss.waitForFinished(3000);
}
