// bench/connect: the connect flow from the call to "connected", against the
// stand-in API server, the stand-in engine and a local ss-server.
//   connect_bench [runs]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/core/network/dio_client_provider.h"
#include "app/features/connect/dialogs/connect_prompts.h"
#include "app/features/connect/flow/vpn_connection_provider.h"
#include "app/features/connect/state/vpn_state_notifier.h"
#include "app/features/nodes/region/region_actions.h"
#include "proxy_core/bootstrap/bootstrap.h"
#include "proxy_core/core/app_info/environment.h"
#include "proxy_core/core/database/app_database_provider.h"
#include "proxy_core/core/directories/app_directories.h"
#include "proxy_core/core/preferences/shared_preferences_provider.h"
#include "proxy_core/core/secure_storage/credential_store_provider.h"
#include "proxy_core/features/connection/notifier/connection_notifier.h"
#include "runtime/settings.h"
#include "support/connect/connect_container.h"
#include "support/event_loop.h"
#include "support/guest_api_client.h"
#include "support/local_http_server.h"
#include "support/stand_in_api_server.h"

namespace {

QString g_dir;
// The one clock behind the trip times, the status times and each run's start, so any two readings
// can be subtracted.
QElapsedTimer g_clock;
// Start and end (ms) of each API round trip, from the client's log lines.
std::vector<std::pair<qint64, qint64>> g_trips;

// Works as the Qt message handler: a request line at 120 ms adds {120, -1}, and the response or
// error line at 150 ms makes it {120, 150}. Only the newest trip can be closed, so this relies on
// requests that follow one another; -1 marks a trip still open.
void tripTimes(QtMsgType, const QMessageLogContext&, const QString& line) {
  if (line == QLatin1String("*** Request ***"))
    g_trips.push_back({g_clock.elapsed(), -1});
  else if ((line == QLatin1String("*** Response ***") || line == QLatin1String("*** Request error ***")) &&
           !g_trips.empty() && g_trips.back().second < 0)
    g_trips.back().second = g_clock.elapsed();
}

// Takes a copy because it sorts. An even count gives the upper of the two middle values: 4 runs
// yield v[2]. An empty list gives 0.
double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication qapp(argc, argv);
  // Text that is not a number reads as 0 and is raised to 1, so at least one run takes place.
  const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
  // The environment and test mode are set before the server, the client and the container are
  // made.
  qputenv("KR_SOURCE_DIR", KR_SOURCE);
  qputenv("QINGSUN_TEST_MODE", "1");
  qputenv("ENGINE_SYSTEM_PROXY", "none");
  QStandardPaths::setTestModeEnabled(true);
  QTemporaryDir dir;
  g_dir = dir.path();

  const quint16 ssPort = testing_support::LocalHttpServer::unusedPort();
  QProcess ss;
  ss.start("/usr/bin/ss-server",
           {"-s", "127.0.0.1", "-p", QString::number(ssPort), "-k", "bench-pass", "-m", "chacha20-ietf-poly1305"});
  if (!ss.waitForStarted()) return std::fprintf(stderr, "ss-server did not start\n"), 1;
  QFile nodes(g_dir + "/nodes.json");
  nodes.open(QIODevice::WriteOnly);
  nodes.write(
      QStringLiteral(
          R"([{"type": "shadowsocks", "host": "127.0.0.1", "port": %1, "method": "chacha20-ietf-poly1305", "password": "bench-pass"}])")
          .arg(ssPort)
          .toUtf8());
  // Closing flushes the node list to disk before the server is given its file name.
  nodes.close();
  testing_support::StandInApiServer server;
  if (!server.start({"--local-nodes-file", nodes.fileName()}))
    return std::fprintf(stderr, "%s\n", qPrintable(server.error())), 1;
  rt::Settings::instance().load(server.settingsPath());

  app::DioClient client;
  if (const QString e = testing_support::signInAsGuest(client, "qz_bench_1"); !e.isEmpty())
    return std::fprintf(stderr, "%s\n", qPrintable(e)), 1;

  rt::ProviderContainer c(
      testing_support::connectContainerOverrides(g_dir, &client, std::make_shared<app::SilentConnectPrompts>()));
  testing_support::await(proxy_core::lazyBootstrap(c));
  testing_support::await(c.read(app::selectAutoRegionProvider)());
  auto hold = c.hold(app::vpnConnectionProviderProvider);
  qint64 connectingAt = -1, connectedAt = -1;
  // Keeps only the first Connecting and the first connected time since both were reset to -1;
  // later repeats of a status do not move them.
  auto statuses = c.listen(proxy_core::connectionNotifierProvider,
                           [&](const auto*, const rt::AsyncValue<proxy_core::ConnectionStatus>& s) {
                             if (!s.valueOrNull()) return;
                             if (s.valueOrNull()->is<proxy_core::Connecting>() && connectingAt < 0)
                               connectingAt = g_clock.elapsed();
                             if (s.valueOrNull()->isConnected() && connectedAt < 0) connectedAt = g_clock.elapsed();
                           });
  auto flow = c.notifier(app::vpnConnectionProviderProvider);
  auto core = [&] { return c.read(proxy_core::connectionNotifierProvider); };

  std::printf("run  total_ms  server_ms  trips  engine_ms  rest_ms\n");
  std::vector<double> totals, servers, engines, rests;
  g_clock.start();
  for (int i = 0; i < runs; ++i) {
    g_trips.clear();
    // Without this reset the listener would ignore the new run, and the wait below would end at
    // once on the previous run's time.
    connectingAt = connectedAt = -1;
    // Installed for the connect phase only, so lines logged while disconnecting go to the previous
    // handler and add no trips.
    const auto previous = qInstallMessageHandler(tripTimes);
    const qint64 t0 = g_clock.elapsed();
    auto task = flow->toggle();
    const bool ok = testing_support::processUntil([&] { return connectedAt >= 0; }, 30000);
    // The total ends at the connected status, not here; the task is still awaited so that it has
    // finished before the next toggle.
    testing_support::await(std::move(task));
    qInstallMessageHandler(previous);
    if (!ok) return std::fprintf(stderr, "run %d did not connect\n", i + 1), 1;
    double server = 0;
    // A trip that never got its closing line counts as 0.
    for (const auto& [a, b] : g_trips) server += b >= 0 ? b - a : 0;
    const double total = connectedAt - t0;
    const double engine = connectingAt >= 0 ? connectedAt - connectingAt : 0;
    // With t0 at 1000, trips adding up to 250, Connecting at 1300 and connected at 1400, total is
    // 400, engine 100 and rest 50. The split relies on trips lying outside the engine span, since
    // an overlap would be subtracted twice.
    const double rest = total - server - engine;
    std::printf("%3d  %8.0f  %9.0f  %5zu  %9.0f  %7.0f\n", i + 1, total, server, g_trips.size(), engine, rest);
    totals.push_back(total);
    servers.push_back(server);
    engines.push_back(engine);
    rests.push_back(rest);
    // Disconnect (its 1 s wait is not measured).
    testing_support::await(flow->toggle());
    // toggle() serves both directions, so the next run has to start from disconnected; the core's
    // connection status and the app's own VPN state must both say so.
    testing_support::processUntil(
        [&] {
          return core().hasData() && core().valueOrNull()->isDisconnected() &&
                 c.read(app::vpnStateProvider).status == app::VpnStatus::disconnected;
        },
        10000);
  }
  // Each column has its own median, so the parts need not add up to the total shown.
  std::printf("median %7.0f  %9.0f         %9.0f  %7.0f   (goal: engine + rest <= 50 ms)\n", median(totals),
              median(servers), median(engines), median(rests));
  // The hold and the listener let go before the container is disposed, and ss-server stops last.
  hold.cancel();
  statuses.cancel();
  c.dispose();
  ss.terminate();
  ss.waitForFinished(3000);
  return 0;
}
