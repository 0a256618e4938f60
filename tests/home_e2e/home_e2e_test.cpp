// The home tab and the node page against the stand-in API server, the
// stand-in engine and Debian's shadowsocks server: a press on the connect
// button connects for real; a pick on the node page reconnects.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QQuickItem>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include "app/core/network/dio_client.h"
#include "app/core/network/dio_client_provider.h"
#include "app/core/router/app_router.h"
#include "app/core/view/view_scope.h"
#include "app/features/connect/state/vpn_state_notifier.h"
#include "app/features/home/home_screen/home_view_model.h"
#include "app/features/nodes/node_selection/node_selection_view_model.h"
#include "app/features/nodes/region/selected_region.h"
#include "proxy_core/bootstrap/bootstrap.h"
#include "proxy_core/core/app_info/environment.h"
#include "proxy_core/core/database/app_database_provider.h"
#include "proxy_core/core/directories/app_directories.h"
#include "proxy_core/core/secure_storage/credential_store_provider.h"
#include "proxy_core/features/connection/notifier/connection_notifier.h"
#include "runtime/error_text.h"
#include "runtime/settings.h"
#include "support/connect/connect_container.h"
#include "support/dies_with_parent.h"
#include "support/event_loop.h"
#include "support/free_engine_ports.h"
#include "support/local_http_server.h"
#include "support/qml/qml_screen_fixture.h"
#include "support/stand_in_api_server.h"

using namespace std::chrono_literals;
using app::VpnStatus;
using Section = app::NodeSelectionViewModel;

namespace {

// Set from the fixture's temporary directory in SetUp, before the container overrides that are
// built from it.
QString g_dir;

// The password and the method must be the same on both ends: ss-server gets them as arguments, and
// the node list hands them to the engine.
const QString kPassword = QStringLiteral("home-e2e-secret");
const QString kMethod = QStringLiteral("chacha20-ietf-poly1305");

class HomeEndToEndTest : public testing_support::QmlScreenFixture {
 protected:
  void SetUp() override {
    // A skip here leaves SetUp at once and the test body does not run, but TearDown still does.
    // That is why TearDown must cope with a process that was not started and a container that was
    // not booted.
    if (!QFile::exists("/usr/bin/ss-server")) GTEST_SKIP() << "ss-server is not installed";
    if (qEnvironmentVariableIsEmpty("KR_SOURCE_DIR")) GTEST_SKIP() << "run through ctest (KR_SOURCE_DIR)";
    QStandardPaths::setTestModeEnabled(true);
    ASSERT_TRUE(dir.isValid());
    g_dir = dir.path();

    // The same port goes to ss-server and into the node entry, so a node picked by the app leads
    // to this process.
    const quint16 ssPort = testing_support::LocalHttpServer::unusedPort();
    testing_support::dieWithParent(ss);
    ss.start("/usr/bin/ss-server", {"-s", "127.0.0.1", "-p", QString::number(ssPort), "-k", kPassword, "-m", kMethod});
    ASSERT_TRUE(ss.waitForStarted());
    const QJsonArray nodes{QJsonObject{{"type", "shadowsocks"},
                                       {"host", "127.0.0.1"},
                                       {"port", ssPort},
                                       {"method", kMethod},
                                       {"password", kPassword}}};
    ASSERT_TRUE(server.start(
        {QStringLiteral("--local-nodes"), QString::fromUtf8(QJsonDocument(nodes).toJson(QJsonDocument::Compact))}))
        << server.error().toStdString();

    // The app's settings for this server, and a guest's token.
    rt::Settings::instance().load(server.settingsPath());
    const QString secret = rt::Settings::instance().text(QStringLiteral("api_secret"));
    auto& client = app::DioClient::instance();
    client.setPreferences(prefs);
    client.setCredentialStore(proxy_core::makeInMemoryCredentialStore());
    client.setup(app::CryptoUtil(secret, secret),
                 {{QStringLiteral("app_key"), rt::Settings::instance().text(QStringLiteral("app_key"))},
                  {QStringLiteral("platform"), QStringLiteral("macos")},
                  {QStringLiteral("device_id"), QStringLiteral("qz_home_e2e")},
                  {QStringLiteral("device_name"), QStringLiteral("测试的 Mac")},
                  {QStringLiteral("ad_channel"), QStringLiteral("guanwang")}});
    const auto guest = testing_support::await(client.get(QStringLiteral("/api/yk_login")));
    // Checked before the token is read, since guest.data is dereferenced right after.
    ASSERT_EQ(guest.errorCode, 0) << guest.toString().toStdString();
    ASSERT_TRUE(testing_support::await(
        client.authToken().save(QString::fromStdString(guest.data->value("token", std::string())))));

    // The engine's local ports of this run; the connect flow writes its own
    // fixed ones again when it connects.
    prefs->setBool("onboarding_completed", true);
    // With both flags set, the app starts as one that is past onboarding and signed in.
    prefs->setBool("auth_logged_in", true);
    overrides = testing_support::connectContainerOverrides(g_dir, &client);
    // The exception is kept and checked after the catch block, so the failure is reported with the
    // readable text of describeError.
    std::exception_ptr bootError;
    try {
      testing_support::await(proxy_core::lazyBootstrap(container()));
    } catch (...) {
      bootError = std::current_exception();
    }
    ASSERT_FALSE(bootError) << rt::describeError(bootError).toStdString();
    // The first connection state arrives some time after the boot. The tests and TearDown look at
    // this state, so SetUp ends only once it holds data.
    ASSERT_TRUE(waitFor([&] { return container().read(proxy_core::connectionNotifierProvider).hasData(); }));
  }

  void TearDown() override {
    // Asks whether the provider exists before reading it, because a read could create it after a
    // skipped or failed SetUp.
    if (container().exists(proxy_core::connectionNotifierProvider)) {
      const auto s = container().read(proxy_core::connectionNotifierProvider);
      // hasData comes first, as valueOrNull is dereferenced right after it. The connection is
      // ended while ss-server still runs.
      if (s.hasData() && !s.valueOrNull()->isDisconnected())
        testing_support::await(container().notifier(proxy_core::connectionNotifierProvider)->abortConnection());
    }
    ss.terminate();
    ss.waitForFinished(3000);
    // The settings are one instance for the whole process, so they are emptied before the next
    // test loads its own.
    rt::Settings::instance().setValues({});
  }

  // Real time passes, and the container's clock with it.
  bool waitFor(const std::function<bool()>& done, int ms = 20000) {
    return waitUntil(
        [&] {
          // Each poll moves the container's clock by 50 ms. Work that waits on this clock would
          // not go on with real time alone, so the tests here use waitFor instead of waitUntil.
          // The container's time depends on the number of polls and can differ from the real time
          // spent.
          clock.advance(50ms);
          return done();
        },
        ms);
  }
  // False also while the state has no data yet, so it can be polled from the start.
  bool coreConnected() {
    const auto s = container().read(proxy_core::connectionNotifierProvider);
    return s.hasData() && s.valueOrNull()->isConnected();
  }
  // The status the app keeps for its screens. It can change at another moment than the core's
  // state, so the connect and disconnect checks wait for both.
  VpnStatus vpnStatus() { return container().read(app::vpnStateProvider).status; }

  QTemporaryDir dir;
  testing_support::FreeEnginePorts ports;
  QProcess ss;
  testing_support::StandInApiServer server;
};

TEST_F(HomeEndToEndTest, PressConnectShowsConnectingThenConnectedWithTheClockRunning) {
  ASSERT_TRUE(load("HomeScreen"));
  ASSERT_TRUE(waitFor([&] { return text(item("nodeName")) == QStringLiteral("自动匹配最优线路"); }));
  EXPECT_EQ(text(item("connectLabel")), QStringLiteral("点击连接"));

  // Connecting is a passing state that the polling below could miss, so the label is read each
  // time the view model reports a change.
  bool sawConnecting = false;
  QObject::connect(object<app::HomeViewModel>(), &app::HomeViewModel::vpnChanged, [&] {
    if (text(item("connectLabel")) == QStringLiteral("连接中")) sawConnecting = true;
  });
  click(item("connectButton"));
  // Connecting involves the real engine and ss-server, so it gets 30 s instead of the default 20.
  // On failure, the label and the core's error text are printed.
  ASSERT_TRUE(waitFor([&] { return coreConnected() && vpnStatus() == VpnStatus::connected; }, 30000))
      << text(item("connectLabel")).toStdString() << " / "
      << container().read(proxy_core::connectionNotifierProvider).errorText().toStdString();
  EXPECT_TRUE(sawConnecting) << "the button showed 连接中 on the way";
  EXPECT_EQ(text(item("connectLabel")), QStringLiteral("已连接"));
  EXPECT_EQ(text(item("headerStatus")), QStringLiteral("已连接"));

  // The connection clock runs on the container's clock.
  const QString before = container().read(app::vpnStateProvider).connectionTime;
  clock.advance(3s);
  // Lets the work that became due with the three seconds run, so that the second reading sees the
  // new time.
  testing_support::drainEvents();
  const QString after = container().read(app::vpnStateProvider).connectionTime;
  EXPECT_NE(after, before);
  // The last digit is left open, because the polls above have moved the clock by an amount that
  // varies. The prefix fits 00:00:00 to 00:00:09.
  EXPECT_TRUE(text(item("connectDescription")).startsWith(QStringLiteral("网络加速中\n00:00:0")))
      << text(item("connectDescription")).toStdString();

  // A press while connected with unchanged options disconnects.
  click(item("connectButton"));
  // The button's label follows the app's status, so waiting for the core alone could read it too
  // early.
  ASSERT_TRUE(waitFor([&] { return vpnStatus() == VpnStatus::disconnected && !coreConnected(); }));
  EXPECT_EQ(text(item("connectLabel")), QStringLiteral("点击连接"));
}

TEST_F(HomeEndToEndTest, NodePageSectionsAndAPickReconnects) {
  // The full list fails once, the free list is the server's; its answer is
  // held back so the loading state is there to see.
  server.hook("POST", "force", R"({"path": "/api/region_list", "status": 500})");
  server.hook("POST", "force", R"({"path": "/api/region_list_free", "delay_ms": 1500})");
  ASSERT_TRUE(load("NodeSelectionScreen"));
  auto* vm = object<app::NodeSelectionViewModel>();
  ASSERT_NE(vm, nullptr);
  // Read right after the load, with no wait: the free list's answer is held back for 1500 ms, so
  // the section must still be loading.
  EXPECT_EQ(vm->freeState(), Section::Loading);
  EXPECT_TRUE(shown(item("sectionSpinner")));

  // The two sections load on their own: one failing must not keep the other from showing its rows.
  ASSERT_TRUE(waitFor([&] { return vm->freeState() == Section::Loaded && vm->fullState() == Section::Error; }));
  ASSERT_GT(vm->freeRegions()->rowCount(), 0);
  EXPECT_EQ(vm->freeRegions()->data(vm->freeRegions()->index(0), app::RegionRowModel::BadgeRole).toString(),
            QStringLiteral("免费"));
  auto* fullSection = item("fullSection");
  ASSERT_NE(fullSection, nullptr);
  QQuickItem* retry = nullptr;
  // The search is limited to the full section, so that a retry button of the same name in the free
  // section cannot be taken.
  for (auto* c : fullSection->findChildren<QQuickItem*>())
    if (c->objectName() == QStringLiteral("sectionRetry")) retry = c;
  ASSERT_NE(retry, nullptr);
  EXPECT_TRUE(shown(retry));
  // The forced 500 has been used up by the first request, so this one gets the server's real list.
  click(retry);
  ASSERT_TRUE(waitFor([&] { return vm->fullState() == Section::Loaded; }));
  EXPECT_GT(vm->fullRegions()->rowCount(), 0);

  // Opening again asks both lists again; an empty free list hides its section.
  server.hook("POST", "force", R"({"path": "/api/region_list_free", "code": 0, "data": []})");
  ASSERT_TRUE(load("NodeSelectionScreen"));
  // Loading the screen again makes a new view model, so the pointer has to be fetched anew after
  // each load.
  vm = object<app::NodeSelectionViewModel>();
  ASSERT_TRUE(waitFor([&] { return vm->freeState() == Section::Empty && vm->fullState() == Section::Loaded; }));
  EXPECT_FALSE(shown(item("freeSection")));

  // A pick stores the region and connects with it.
  ASSERT_TRUE(load("NodeSelectionScreen"));
  vm = object<app::NodeSelectionViewModel>();
  ASSERT_TRUE(waitFor([&] { return vm->freeState() == Section::Loaded; }));
  // Row 0 of the model and the front of regions() must be the same region, as the uid read here is
  // compared with what the pick stores.
  const QString uid = vm->freeRegions()->data(vm->freeRegions()->index(0), app::RegionRowModel::UidRole).toString();
  testing_support::await(vm->selectRegion(vm->freeRegions()->regions().front()));
  // Once the pick has finished, the choice must be both in the preferences, which keep it, and in
  // the provider, which the running app reads.
  EXPECT_EQ(prefs->getString("selected_region_uid"), uid);
  const auto selected = container().read(app::selectedRegionProvider);
  ASSERT_TRUE(selected.has_value());
  EXPECT_EQ(selected->uid, uid);
  ASSERT_TRUE(waitFor([&] { return coreConnected(); }, 30000))
      << container().read(proxy_core::connectionNotifierProvider).errorText().toStdString();
  // A connection alone does not tell which nodes were used, so the server's request log is
  // searched for the free node list.
  const auto requests = nlohmann::json::parse(server.hook("GET", "api_requests").toStdString());
  bool askedFree = false;
  for (const auto& r : requests)
    if (r["path"] == "/api/node_list_free") askedFree = true;
  EXPECT_TRUE(askedFree) << "the pick connected with the free region's nodes";
}

}  // namespace
