// The connect flow for real: the stand-in API server (signatures, encrypted
// answers, a guest token), the stand-in engine on the flow's fixed ports,
// Debian's shadowsocks and trojan servers as the nodes, and the desktop
// proxy setting kept in a file.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QHostInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "app/core/network/dio_client_provider.h"
#include "app/features/connect/dialogs/connect_prompts.h"
#include "app/features/connect/flow/vpn_connection_provider.h"
#include "app/features/connect/state/vpn_state_notifier.h"
#include "app/features/nodes/region/region_actions.h"
#include "app/features/nodes/region/saved_region.h"
#include "app/features/nodes/region/selected_region_uid.h"
#include "node_servers.h"
#include "proxy_core/bootstrap/bootstrap.h"
#include "proxy_core/core/app_info/environment.h"
#include "proxy_core/core/database/app_database_provider.h"
#include "proxy_core/core/directories/app_directories.h"
#include "proxy_core/core/preferences/shared_preferences_provider.h"
#include "proxy_core/core/secure_storage/credential_store_provider.h"
#include "proxy_core/features/connection/notifier/connection_notifier.h"
#include "proxy_core/features/proxy/notifier/active_proxy_notifier.h"
#include "runtime/error_text.h"
#include "runtime/settings.h"
#include "support/connect/connect_container.h"
#include "support/event_loop.h"
#include "support/free_engine_ports.h"
#include "support/guest_api_client.h"
#include "support/local_http_server.h"
#include "support/stand_in_api_server.h"

using testing_support::processUntil;

namespace {

QString g_dir;

QString readFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

QJsonObject readJson(const QString& path) { return QJsonDocument::fromJson(readFile(path).toUtf8()).object(); }

// A host name that is not loopback to the engine (so it goes over the
// node) but that the node resolves to this machine.
QString pageHost() {
  const QString name = QHostInfo::localHostName();
  const auto info = QHostInfo::fromName(name);
  for (const auto& a : info.addresses())
    if (a == QHostAddress(QHostAddress::LocalHost) && !name.contains(QLatin1String("127")) && !name.endsWith(".local"))
      return name;
  return QStringLiteral("127.0.0.1");
}

}  // namespace

TEST(ConnectEndToEndTest, ShadowsocksAndTrojanRegionsCarryAPage) {
  if (qEnvironmentVariableIsEmpty("KR_SOURCE_DIR")) GTEST_SKIP() << "run through ctest (KR_SOURCE_DIR)";
  if (!connect_e2e::NodeServer::haveShadowsocks() || !connect_e2e::NodeServer::haveTrojan())
    GTEST_SKIP() << "ss-server or trojan is not installed";
  QStandardPaths::setTestModeEnabled(true);
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  g_dir = dir.path();

  // The desktop's proxy setting, kept in a file the engine changes and restores.
  const QString desktop = g_dir + "/desktop-proxy.json";
  const QString before = R"({"mode":"auto","http":"10.0.0.1:3128","https":"","socks":""})";
  {
    QFile f(desktop);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(before.toUtf8());
  }
  qputenv("ENGINE_SYSTEM_PROXY", ("file:" + desktop).toUtf8());

  connect_e2e::NodeServer ss, trojan;
  ASSERT_TRUE(ss.startShadowsocks(QStringLiteral("e2e-ss-pass-7"), QStringLiteral("chacha20-ietf-poly1305")))
      << ss.error().toStdString();
  ASSERT_TRUE(trojan.startTrojan(QStringLiteral("e2e-trojan-pass-9"))) << trojan.error().toStdString();
  // Every node of the server's data goes to one of them in turn: the free
  // line of HK to shadowsocks, that of JP to trojan.
  const QString nodesFile = g_dir + "/local-nodes.json";
  {
    QFile f(nodesFile);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(("[" + ss.localNodeJson() + "," + trojan.localNodeJson() + "]").toUtf8());
  }
  testing_support::FreeEnginePorts ports;
  testing_support::StandInApiServer server;
  ASSERT_TRUE(server.start({"--local-nodes-file", nodesFile})) << server.error().toStdString();
  rt::Settings::instance().load(server.settingsPath());

  testing_support::LocalHttpServer web([](const testing_support::RecordedRequest&) {
    testing_support::CannedReply reply;
    reply.body = "hello through the node";
    return reply;
  });

  app::DioClient client;
  const QString signInError = testing_support::signInAsGuest(client, QStringLiteral("qz_e2e_1"));
  ASSERT_TRUE(signInError.isEmpty()) << signInError.toStdString();

  auto prompts = std::make_shared<app::SilentConnectPrompts>();
  rt::ProviderContainer c(testing_support::connectContainerOverrides(g_dir, &client, prompts));
  testing_support::await(proxy_core::lazyBootstrap(c));

  // What the home page does: keep the flow (which starts the status mirror) and show the delay.
  auto holdFlow = c.hold(app::vpnConnectionProviderProvider);
  auto holdProxy = c.hold(proxy_core::activeProxyNotifierProvider);
  auto flow = c.notifier(app::vpnConnectionProviderProvider);
  auto core = [&] { return c.read(proxy_core::connectionNotifierProvider); };
  auto vpn = [&] { return c.read(app::vpnStateProvider); };
  const QString host = pageHost();

  struct Line {
    const char* uid;
    const char* iso;
    const char* type;
  };
  for (const auto& line : {Line{"free_1", "HK", "shadowsocks"}, Line{"free_3", "JP", "trojan"}}) {
    SCOPED_TRACE(line.type);
    app::Region r;
    r.uid = QString::fromLatin1(line.uid);
    r.isoCode = QString::fromLatin1(line.iso);
    c.notifier(app::selectedRegionUidProvider)->set(r.uid);
    testing_support::await(c.read(app::selectedRegionFullPersistorProvider)(r));
    c.invalidate(app::savedRegionFullProvider);

    testing_support::await(flow->toggle());
    ASSERT_TRUE(processUntil(
        [&] {
          return core().hasData() && core().valueOrNull()->isConnected() && vpn().status == app::VpnStatus::connected;
        },
        20000))
        << (core().hasData() ? core().valueOrNull()->format().toStdString() : core().errorText().toStdString());
    EXPECT_TRUE(readFile(desktop).contains(QStringLiteral("127.0.0.1:%1").arg(ports.mixed)))
        << readFile(desktop).toStdString();

    // The delay the home page shows: the delay test that connecting asked for.
    ASSERT_TRUE(processUntil(
        [&] {
          const auto p = c.read(proxy_core::activeProxyNotifierProvider);
          return p.hasData() && p.valueOrNull()->urlTestDelay > 0 && p.valueOrNull()->urlTestDelay < 65535;
        },
        20000))
        << c.read(proxy_core::activeProxyNotifierProvider).errorText().toStdString();

    QNetworkAccessManager nam;
    nam.setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), ports.mixed));
    QNetworkReply* reply =
        nam.get(QNetworkRequest(QUrl(QStringLiteral("http://%1:%2/page").arg(host).arg(web.port()))));
    ASSERT_TRUE(processUntil([&] { return reply->isFinished(); }, 15000));
    EXPECT_EQ(reply->error(), QNetworkReply::NoError) << reply->errorString().toStdString();
    EXPECT_EQ(reply->readAll(), "hello through the node");
    reply->deleteLater();

    testing_support::await(flow->toggle());
    ASSERT_TRUE(processUntil(
        [&] {
          return core().hasData() && core().valueOrNull()->isDisconnected() &&
                 vpn().status == app::VpnStatus::disconnected;
        },
        10000));
    ASSERT_TRUE(
        processUntil([&] { return readJson(desktop) == QJsonDocument::fromJson(before.toUtf8()).object(); }, 5000))
        << readFile(desktop).toStdString();
  }
  // One generated profile is left, the last one.
  EXPECT_EQ(QDir(g_dir + "/configs").entryList({"*.json"}, QDir::Files).size(), 1);
  qunsetenv("ENGINE_SYSTEM_PROXY");
  c.dispose();
}
