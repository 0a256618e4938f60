/*
 * The fixture boots everything the connect flow needs and gives tests short ways to drive it and
 * to look at the outcome from outside. SetUp signs in, prepares the fake engine, boots the core in
 * a temporary directory and waits for a first core status; a test then picks a region and runs the
 * flow. What happened is read back from the server's request log, the engine's call log, the
 * configuration files and the preferences. The engine path and its scripted replies have to be in
 * place before the boot, which may already reach for the library.
 */
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "app/features/connect/dialogs/connect_prompts.h"
#include "app/features/connect/flow/vpn_connection_busy.h"
#include "app/features/connect/flow/vpn_connection_provider.h"
#include "app/features/connect/state/vpn_state_notifier.h"
#include "app/features/nodes/region/region_actions.h"
#include "app/features/nodes/region/saved_region.h"
#include "app/features/nodes/region/selected_region.h"
#include "app/features/nodes/region/selected_region_uid.h"
#include "fake_engine/fake_engine_control.h"
#include "fake_prompts.h"
#include "proxy_core/bootstrap/bootstrap.h"
#include "proxy_core/core/preferences/shared_preferences_provider.h"
#include "proxy_core/features/connection/notifier/connection_notifier.h"
#include "proxy_core/features/profile/notifier/active_profile.h"
#include "proxy_core/gen/singbox_library_loader.h"
#include "runtime/error_text.h"
#include "runtime/settings.h"
#include "support/connect/connect_container.h"
#include "support/event_loop.h"
#include "support/guest_api_client.h"
#include "support/log_capture.h"
#include "support/stand_in_suite.h"

namespace flow_test {

struct Request {
  QString method;
  QString path;
  nlohmann::json body;
};

// The connect flow over the whole proxy core with the fake engine library,
// against the stand-in API server as a guest; VpnState follows the core
// through the flow's own status mirror.
class ConnectFlowTest : public testing_support::StandInSuite<> {
 protected:
  void SetUp() override {
    StandInSuite::SetUp();
    // A skip or a fatal failure in the base SetUp only returns from that function, so it has to be
    // checked here before the client is used.
    if (IsSkipped() || HasFatalFailure()) return;
    const QString signInError = testing_support::signInAsGuest(client, QStringLiteral("qz_flow_1"));
    ASSERT_TRUE(signInError.isEmpty()) << signInError.toStdString();
    // Until this assignment baseline is 0 and requests() returns the whole log. If signing in took
    // 2 requests, the first one a test sees afterwards is the entry with index 2.
    baseline = requests().size();

    QStandardPaths::setTestModeEnabled(true);
    dir = std::make_unique<QTemporaryDir>();
    proxy_core::SingboxLibraryLoader::setPathForTesting(QString::fromUtf8(FAKE_CORE_PATH));
    fake_reset();
    // The replies come in pairs, the passing status ahead of the final one, so the flow meets the
    // intermediate report on the way up and on the way down.
    fake_post_on_call("start", FAKE_STATUS_PORT, R"({"status":"Starting"})");
    fake_post_on_call("start", FAKE_STATUS_PORT, R"({"status":"Started"})");
    fake_post_on_call("stop", FAKE_STATUS_PORT, R"({"status":"Stopping"})");
    fake_post_on_call("stop", FAKE_STATUS_PORT, R"({"status":"Stopped"})");

    prompts = std::make_shared<testing_support::FakePrompts>();
    c = std::make_unique<rt::ProviderContainer>(
        testing_support::connectContainerOverrides(dir->path(), &client, prompts));
    // The exception is kept rather than left to escape, so a failed boot is reported with its
    // described text and SetUp ends before anything uses the half-started core.
    std::exception_ptr bootError;
    try {
      testing_support::await(proxy_core::lazyBootstrap(*c));
    } catch (...) {
      bootError = std::current_exception();
    }
    ASSERT_FALSE(bootError) << rt::describeError(bootError).toStdString();

    holdFlow = c->hold(app::vpnConnectionProviderProvider);
    ASSERT_TRUE(
        testing_support::processUntil([&] { return c->read(proxy_core::connectionNotifierProvider).hasData(); }));
  }

  void TearDown() override {
    // GoogleTest calls TearDown even after a failed assertion in SetUp, so the container may not
    // exist yet. The flow's subscription is given up before the container it came from.
    holdFlow.cancel();
    if (c) c->dispose();
    c.reset();
    // Work posted during the disposal runs now, while the client and the directory still exist.
    testing_support::drainEvents();
  }

  std::shared_ptr<app::VpnConnectionProvider> flow() { return c->notifier(app::vpnConnectionProviderProvider); }
  app::VpnState vpnState() { return c->read(app::vpnStateProvider); }
  bool coreConnected() {
    const auto s = c->read(proxy_core::connectionNotifierProvider);
    return s.hasData() && s.valueOrNull()->isConnected();
  }
  // Both sides are needed: VpnState follows the core through the mirror, so a test that waited for
  // the core alone could go on before the flow's own state has caught up.
  bool waitConnected(int ms = 10000) {
    return testing_support::processUntil(
        [&] { return coreConnected() && vpnState().status == app::VpnStatus::connected; }, ms);
  }
  void run(rt::Task<void>&& task) { testing_support::await(std::move(task)); }

  void selectAuto() { run(c->read(app::selectAutoRegionProvider)()); }
  // As the node page picks a region: in memory, in the store, saved
  // providers read again.
  void select(const char* uid, const char* iso) {
    app::Region r;
    r.uid = QString::fromLatin1(uid);
    r.isoCode = QString::fromLatin1(iso);
    c->notifier(app::selectedRegionUidProvider)->set(r.uid);
    run(c->read(app::selectedRegionPersistorProvider)(r.uid));
    run(c->read(app::selectedRegionFullPersistorProvider)(r));
    // These come after both persistors have finished. Invalidated earlier, a provider could be
    // read again too soon and keep the old region.
    c->invalidate(app::savedRegionUidProvider);
    c->invalidate(app::savedRegionIsAutoProvider);
    c->invalidate(app::savedRegionFullProvider);
  }

  void force(const nlohmann::json& order) {
    server().hook("POST", QStringLiteral("force"), QByteArray::fromStdString(order.dump()));
  }
  // The API requests since the set-up.
  std::vector<Request> requests() {
    const auto raw = server().hook("GET", QStringLiteral("api_requests"));
    std::vector<Request> out;
    // Counts every entry of the log, the skipped ones too, so it can be compared with baseline as
    // an index.
    std::size_t i = 0;
    for (const auto& r : nlohmann::json::parse(raw.toStdString()))
      if (i++ >= baseline)
        out.push_back({QString::fromStdString(r["method"].get<std::string>()),
                       QString::fromStdString(r["path"].get<std::string>()), r["body"]});
    return out;
  }
  QStringList paths() {
    QStringList out;
    for (const auto& r : requests()) out << r.method + " " + r.path;
    return out;
  }

  // The configuration file of the active profile.
  nlohmann::json activeConfig() {
    // No loaded value, no active profile and a file that cannot be opened all give a null JSON.
    // Text that does not parse gives a discarded value instead, because the parser is told not to
    // throw.
    const auto active = c->read(proxy_core::activeProfileProvider);
    if (!active.hasData() || !active.valueOrNull()->has_value()) return nullptr;
    QFile f(dir->path() + "/configs/" + (**active.valueOrNull()).id() + ".json");
    if (!f.open(QIODevice::ReadOnly)) return nullptr;
    return nlohmann::json::parse(f.readAll().toStdString(), nullptr, false);
  }
  QStringList configFiles() { return QDir(dir->path() + "/configs").entryList({"*.json"}, QDir::Files); }
  // The match is on the start of the line and the order of the log is kept. A prefix shared by two
  // calls returns both.
  static QStringList engineCalls(const char* prefix) {
    QStringList out;
    for (const auto& line : QString::fromUtf8(fake_calls()).split('\n', Qt::SkipEmptyParts))
      if (line.startsWith(QLatin1String(prefix))) out << line;
    return out;
  }
  // Needs an "outbounds" array in which each entry has a string tag, so a null result of
  // activeConfig() must be ruled out first. The order of the outbounds is kept.
  static std::vector<std::string> proxyTags(const nlohmann::json& config) {
    std::vector<std::string> tags;
    for (const auto& o : config["outbounds"])
      if (o["tag"].get<std::string>().starts_with("proxy-")) tags.push_back(o["tag"]);
    return tags;
  }
  // An absent key gives nullopt, while a stored empty text gives an empty string. Other types come
  // back in their text form: a stored bool true reads "true".
  std::optional<QString> pref(const char* key) {
    // Kept by name: valueOrNull() points into the value it is called on.
    const auto prefs = c->read(proxy_core::sharedPreferencesProvider);
    const auto v = (*prefs.valueOrNull())->get(QString::fromLatin1(key));
    if (!v.isValid()) return std::nullopt;
    return v.toString();
  }

  // The container is built with the address of this client, so it stands ahead of c and is
  // destroyed after it.
  app::DioClient client;
  std::size_t baseline = 0;
  std::unique_ptr<QTemporaryDir> dir;
  std::shared_ptr<testing_support::FakePrompts> prompts;
  std::unique_ptr<rt::ProviderContainer> c;
  rt::Subscription holdFlow;
};

}  // namespace flow_test
