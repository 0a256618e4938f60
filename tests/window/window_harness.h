/*
 * Builds the window and tray controllers in a provider container whose preferences, connection,
 * engine, tray and clock are replaced, so tests can drive them without a desktop or real time.
 * Input enters through the fakes, such as a tray click or a connection status, passes through the
 * notifiers and wrappers, and shows up as state recorded on the fakes. The constructor awaits
 * start-up, and the destructor takes everything down in the reverse direction.
 */
#pragma once

#include <memory>

#include "app/core/system_tray/system_tray_notifier.h"
#include "app/core/system_tray/tray_wrapper.h"
#include "app/core/window/window_notifier.h"
#include "app/core/window/window_wrapper.h"
#include "proxy_core/core/preferences/shared_preferences_provider.h"
#include "proxy_core/features/connection/data/connection_repository_provider.h"
#include "proxy_core/features/connection/notifier/connection_notifier.h"
#include "proxy_core/features/profile/notifier/active_profile.h"
#include "proxy_core/singbox/service/singbox_service_provider.h"
#include "support/connection/fake_connection_repository.h"
#include "support/connection/fake_singbox_service.h"
#include "support/event_loop.h"
#include "support/fake_clock.h"
#include "support/shell/fake_system_tray.h"
#include "support/shell/fake_window_manager.h"

namespace window_testing {

// Answers at once with an empty profile, so whatever depends on the active profile gets a value
// without a profile store.
class NoActiveProfile : public proxy_core::ActiveProfile {
 public:
  rt::ValueStream<std::optional<proxy_core::ProfileEntity>> build() override {
    return rt::ValueStream<std::optional<proxy_core::ProfileEntity>>::seeded(std::nullopt);
  }
};

// The window and tray controllers as the start-up leaves them, with both
// wrappers around a root view, over fake window, tray, connection and engine.
struct Harness {
  explicit Harness(bool trayPresent = true, std::map<QString, QVariant> prefs = {},
                   std::shared_ptr<app::WindowManager> manager = nullptr) {
    // Tray presence and the disconnected status are set before any provider is read, so start-up
    // already sees them.
    tray->present = trayPresent;
    repo->status.add(proxy_core::ConnectionStatus::disconnected());
    // A manager passed in replaces the fake for the controllers; `window` still exists then but is
    // not connected to them.
    std::shared_ptr<app::WindowManager> wm = manager ? manager : window;
    c = std::make_unique<rt::ProviderContainer>(
        std::vector<rt::Override>{
            proxy_core::sharedPreferencesProvider.overrideWithValue(
                proxy_core::SharedPreferences::inMemory(std::move(prefs))),
            proxy_core::connectionRepositoryProvider.overrideWithValue(repo),
            proxy_core::singboxServiceProvider.overrideWithValue(engine),
            proxy_core::activeProfileProvider.overrideWith([] { return std::make_shared<NoActiveProfile>(); }),
            app::windowManagerProvider.overrideWithValue(wm),
            app::systemTrayProvider.overrideWithValue(tray),
        },
        &clock);
    // A tray that fails to start must not end the set-up: the window controller is still awaited
    // after it.
    try {
      testing_support::await(c->future(app::systemTrayNotifierProvider));
    } catch (...) {
    }
    testing_support::await(c->future(app::windowNotifierProvider));
    keepConnection = c->hold(proxy_core::connectionNotifierProvider);
    windowWrapper = std::make_unique<app::WindowWrapper>(*c, nullptr);
    trayWrapper = std::make_unique<app::TrayWrapper>(*c, [this](app::TrayAction a) { app::runTrayAction(*c, a); });
  }

  // Both wrappers were built on a reference to the container, so they go before it, as does the
  // held subscription.
  ~Harness() {
    // Hanging calls end before the container goes.
    repo->parked.releaseAll();
    engine->parked.releaseAll();
    testing_support::drainEvents();
    trayWrapper.reset();
    windowWrapper.reset();
    keepConnection.cancel();
    c.reset();
  }

  // Pushes the status straight into the fake repository's stream, without asking the connection
  // notifier to connect.
  void connect() {
    repo->status.add(proxy_core::ConnectionStatus::connected());
    testing_support::drainEvents();
  }

  // The container keeps a pointer to this clock, so it is declared first and destroyed last.
  testing_support::FakeClock clock;
  std::shared_ptr<testing_support::FakeWindowManager> window = std::make_shared<testing_support::FakeWindowManager>();
  std::shared_ptr<testing_support::FakeSystemTray> tray = std::make_shared<testing_support::FakeSystemTray>();
  std::shared_ptr<testing_support::FakeConnectionRepository> repo =
      std::make_shared<testing_support::FakeConnectionRepository>();
  std::shared_ptr<testing_support::FakeSingboxService> engine = std::make_shared<testing_support::FakeSingboxService>();
  std::unique_ptr<rt::ProviderContainer> c;
  rt::Subscription keepConnection;
  std::unique_ptr<app::WindowWrapper> windowWrapper;
  std::unique_ptr<app::TrayWrapper> trayWrapper;
};

}  // namespace window_testing
