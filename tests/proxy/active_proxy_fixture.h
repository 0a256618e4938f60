#pragma once

#include <gtest/gtest.h>

#include <QStringList>
#include <memory>
#include <vector>

#include "fake_engine/fake_engine_control.h"
#include "proxy_core/core/haptic/haptic_platform.h"
#include "proxy_core/core/preferences/shared_preferences_provider.h"
#include "proxy_core/features/connection/notifier/connection_notifier.h"
#include "proxy_core/features/proxy/notifier/active_proxy_notifier.h"
#include "proxy_core/gen/singbox_library_loader.h"
#include "proxy_core/singbox/service/ffi_singbox_service.h"
#include "proxy_core/singbox/service/singbox_service_provider.h"
#include "support/event_loop.h"
#include "support/fake_clock.h"

namespace testing_support {

// What the connection reports, flipped by the test.
class RunningSwitch : public rt::Notifier<rt::AsyncValue<bool>> {
 public:
  rt::AsyncValue<bool> build() override { return rt::AsyncValue<bool>::loading(); }
};
inline const rt::NotifierProvider<RunningSwitch> runningSwitchProvider("runningSwitchProvider");

class RecordingHaptics : public proxy_core::HapticPlatform {
 public:
  std::vector<proxy_core::HapticImpact> impacts;
  rt::Task<void> impact(proxy_core::HapticImpact i) override {
    impacts.push_back(i);
    co_return;
  }
};

// Groups select (selected proxy-1; members auto, proxy-0, proxy-1) and auto
// (selected proxy-0), with the delay of auto given.
inline std::string selectAndAuto(int autoDelay = 120) {
  return R"([{"tag":"select","type":"selector","selected":"proxy-1","items":[
      {"tag":"auto","type":"urltest","url-test-delay":)" +
         std::to_string(autoDelay) + R"(},
      {"tag":"proxy-0","type":"shadowsocks","url-test-delay":80},
      {"tag":"proxy-1","type":"vmess","url-test-delay":0}]},
    {"tag":"auto","type":"urltest","selected":"proxy-0","items":[
      {"tag":"proxy-0","type":"shadowsocks","url-test-delay":80},
      {"tag":"proxy-1","type":"vmess","url-test-delay":0}]}])";
}

// The active outbound over the real engine service and the fake engine
// library, with the connection state and the clock in the test's hands.
class ActiveProxyTest : public ::testing::Test {
 protected:
  using State = rt::AsyncValue<proxy_core::ProxyItemEntity>;

  void SetUp() override {
    proxy_core::SingboxLibraryLoader::setPathForTesting(QString::fromUtf8(FAKE_CORE_PATH));
    fake_reset();
    service = std::make_shared<proxy_core::FFISingboxService>();
    await(service->init());
    // Set up, so that the fake engine can post to the group ports.
    ASSERT_TRUE(await(service->setup("/b", "/b", "/t", false)()).has_value());
    fake_reset();
    container = std::make_unique<rt::ProviderContainer>(
        std::vector<rt::Override>{
            proxy_core::singboxServiceProvider.overrideWithValue(service),
            proxy_core::serviceRunningProvider.overrideWith(
                [](rt::Ref& ref) { return ref.watch(runningSwitchProvider); }),
            proxy_core::sharedPreferencesProvider.overrideWithValue(proxy_core::SharedPreferences::inMemory()),
            proxy_core::hapticPlatformProvider.overrideWithValue(haptics),
        },
        &clock);
  }
  void TearDown() override {
    sub.cancel();
    container.reset();
    service.reset();
    drainEvents();
    rt::setUncaughtErrorHook({});
    proxy_core::SingboxLibraryLoader::setPathForTesting(std::nullopt);
  }

  void setRunning(bool running) {
    container->notifier(runningSwitchProvider)->setState(rt::AsyncValue<bool>::data(running));
    drainEvents();
  }
  void watch() { sub = container->hold(proxy_core::activeProxyNotifierProvider); }
  State state() { return container->read(proxy_core::activeProxyNotifierProvider); }
  std::shared_ptr<proxy_core::ActiveProxyNotifier> notifier() {
    return container->notifier(proxy_core::activeProxyNotifierProvider);
  }
  // Posts a group message and waits until the state has taken it.
  bool post(const std::string& message) {
    const auto before = state();
    if (fake_post_groups(message.c_str()) != 1) return false;
    return processUntil([&] { return !(state() == before); });
  }
  static QStringList calls() { return QString::fromUtf8(fake_calls()).split('\n', Qt::SkipEmptyParts); }
  static int countCalls(const QString& prefix) {
    int n = 0;
    for (const auto& c : calls()) n += c.startsWith(prefix) ? 1 : 0;
    return n;
  }
  // The failure in the state's error, if it is one.
  static std::optional<proxy_core::ProxyFailure> failureOf(const State& s) {
    if (!s.hasError()) return std::nullopt;
    try {
      std::rethrow_exception(s.error());
    } catch (const proxy_core::ProxyFailureError& e) {
      return e.failure();
    } catch (...) {
      return std::nullopt;
    }
  }

  FakeClock clock;
  std::shared_ptr<proxy_core::FFISingboxService> service;
  std::shared_ptr<RecordingHaptics> haptics = std::make_shared<RecordingHaptics>();
  std::unique_ptr<rt::ProviderContainer> container;
  rt::Subscription sub;
};

}  // namespace testing_support
