/*
 * Starts the real AppMain with the parts that touch the outside world replaced: window, tray,
 * engine, clock, hardware data and root view. The constructor sets the process-wide directory and
 * settings; start() then writes the preferences, collects the overrides and launches the app, and
 * settle() runs the event loop until the boot has ended. Results come back through the fakes and
 * through the counters and optionals that the root view and the callbacks fill. Because the
 * directory and settings are shared by the process, only one harness may be alive at a time.
 */
#pragma once

#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <memory>

#include "app/core/bootstrap/app_main.h"
#include "app/core/device/device_info.h"
#include "app/core/network/dio_client.h"
#include "app/core/system_tray/system_tray.h"
#include "app/core/window/window_manager.h"
#include "proxy_core/core/database/app_database_provider.h"
#include "proxy_core/core/directories/app_directories.h"
#include "proxy_core/core/preferences/shared_preferences_provider.h"
#include "proxy_core/core/secure_storage/credential_store_provider.h"
#include "proxy_core/singbox/service/singbox_service_provider.h"
#include "runtime/settings.h"
#include "support/connection/fake_singbox_service.h"
#include "support/event_loop.h"
#include "support/fake_clock.h"
#include "support/shell/fake_system_tray.h"
#include "support/shell/fake_window_manager.h"

namespace boot_testing {

// A static inside an inline function gives all users one shared path, which TestDirectories can
// read without being handed it.
inline QString& testDir() {
  static QString dir;
  return dir;
}

class TestDirectories : public proxy_core::AppDirectories {
 public:
  proxy_core::Directories build() override { return {testDir(), testDir() + "/tmp", testDir()}; }
};

// Constant hardware data makes the device's id and name the same on each machine that runs the
// tests.
class FixedPlatform final : public app::DevicePlatform {
 public:
  std::optional<Hardware> read() const override { return Hardware{"3F2504E0-4F89-11D3-9A0C-0305E82C3301", "Mac14,2"}; }
  QString localHostName() const override { return "test-mac"; }
};

// Where the root view would be: records what it was handed.
class RecordingRootView final : public app::RootViewHost {
 public:
  // Keeps pointers to counters it does not own, so these have to outlive it.
  explicit RecordingRootView(int* shown, int* released) : shown_(shown), released_(released) {}
  // Counts the call and reports success; the empty result is the expected's value, not its error.
  std::expected<void, QString> show(rt::ProviderContainer&) override {
    ++*shown_;
    return {};
  }
  QQuickWindow* quickWindow() const override { return nullptr; }
  void release() override { ++*released_; }

 private:
  int* shown_;
  int* released_;
};

// The real start-up in a folder of its own, over fake window, tray and
// engine, with process-wide objects of its own.
struct BootHarness {
  BootHarness() {
    testDir() = dir.path();
    rt::Settings::instance().setValues({{"api_secret", "abcdefgh12345678"},
                                        {"app_key", "AbBsCiHt73330084"},
                                        {"analytics_app_key", "0123456789abcdef01234567"}});
  }
  // The app goes first, while the settings and fakes it uses still exist. Engine calls still
  // parked are then released, and draining the events lets them finish before the members are
  // destroyed.
  ~BootHarness() {
    main.reset();
    rt::Settings::instance().setValues({});
    engine->parked.releaseAll();
    testing_support::drainEvents();
  }

  std::vector<rt::Override> overrides() {
    std::vector<rt::Override> o{
        proxy_core::appDirectoriesProvider.overrideWith([] { return std::make_shared<TestDirectories>(); }),
        proxy_core::preferencesFilePathProvider.overrideWithValue(dir.filePath("prefs.json")),
        proxy_core::appDatabaseProvider.overrideWithValue(
            std::make_shared<proxy_core::AppDatabase>([] { return testDir() + "/db.sqlite"; })),
        proxy_core::credentialStoreProvider.overrideWithValue(proxy_core::makeInMemoryCredentialStore()),
        proxy_core::singboxServiceProvider.overrideWithValue(engine),
        app::windowManagerProvider.overrideWithValue(window),
        app::systemTrayProvider.overrideWithValue(tray),
    };
    // Added last, after the defaults, so that a test can replace one of them, such as the
    // in-memory credential store.
    for (auto& e : extra) o.push_back(e);
    return o;
  }

  // Runs the app's main until it shows the root view or fails.
  void start(bool advanceClock = false) {
    QFile file(dir.filePath("prefs.json"));
    if (file.open(QIODevice::WriteOnly)) file.write(QJsonDocument::fromVariant(prefs).toJson());
    file.close();
    app::AppMainOptions options;
    // The app gets plain pointers to the clock, client and device info, which stay owned by the
    // harness.
    options.bootstrap = {.overrides = overrides(), .clock = &clock, .dioClient = &dio, .deviceInfo = &device};
    options.rootView = std::make_unique<RecordingRootView>(&shown, &released);
    options.showFailure = [this](const QString& message) { failureMessage = message; };
    options.exit = [this](int status) { exitStatus = status; };
    main = std::make_unique<app::AppMain>(std::move(options));
    // Kept in a member because the boot goes on after this function returns and its task has to
    // live that long.
    task = std::make_unique<rt::Task<void>>(main->run());
    if (advanceClock) return;
    settle();
  }
  void settle() {
    // The outcome of the wait is not reported: a boot stuck after the limit leaves the stage at
    // starting, which the tests' own check of the stage then catches.
    testing_support::processUntil([&] { return main->stage() != app::AppMain::Stage::starting; }, 10000);
    testing_support::drainEvents();
  }

  // Declared first and so destroyed last, after the objects that may still use files in it.
  QTemporaryDir dir;
  testing_support::FakeClock clock;
  std::shared_ptr<testing_support::FakeWindowManager> window = std::make_shared<testing_support::FakeWindowManager>();
  std::shared_ptr<testing_support::FakeSystemTray> tray = std::make_shared<testing_support::FakeSystemTray>();
  std::shared_ptr<testing_support::FakeSingboxService> engine = std::make_shared<testing_support::FakeSingboxService>();
  std::vector<rt::Override> extra;
  // Written as the store's file before the start (debug lines logged).
  QVariantMap prefs{{"debug_mode", true}};
  app::DioClient dio;
  app::DeviceInfo device{std::make_unique<FixedPlatform>()};
  int shown = 0;
  int released = 0;
  std::optional<QString> failureMessage;
  std::optional<int> exitStatus;
  // Declared after the clock, client, device info and counters it points to, so that it is never
  // left with dangling pointers.
  std::unique_ptr<app::AppMain> main;
  std::unique_ptr<rt::Task<void>> task;
};

}  // namespace boot_testing
