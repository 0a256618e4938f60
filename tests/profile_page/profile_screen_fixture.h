#pragma once

#include <gtest/gtest.h>

#include "app/core/router/app_router.h"
#include "app/core/view/dialog_host.h"
#include "app/core/view/snack_bar_host.h"
#include "app/core/view/view_scope.h"
#include "app/features/auth/state/auth.h"
#include "app/features/connect/state/vpn_state_notifier.h"
#include "proxy_core/core/haptic/haptic_platform.h"
#include "proxy_core/features/connection/data/connection_repository_provider.h"
#include "proxy_core/features/connection/notifier/connection_notifier.h"
#include "proxy_core/features/profile/notifier/active_profile.h"
#include "runtime/provider/provider_container.h"
#include "stand_in_session.h"
#include "support/connection/fake_connection_repository.h"
#include "support/event_loop.h"
#include "support/qml/qml_screen_fixture.h"

namespace profile_test {

// Starts with one local profile already in the stream, so code that asks for the active profile
// finds one at once.
class OneActiveProfile : public proxy_core::ActiveProfile {
 public:
  rt::ValueStream<std::optional<proxy_core::ProfileEntity>> build() override {
    return rt::ValueStream<std::optional<proxy_core::ProfileEntity>>::seeded(
        proxy_core::LocalProfileEntity{QStringLiteral("p1"), true, QStringLiteral("p1"), QDateTime()});
  }
};

// The profile tab offscreen on a fake clock, against the stand-in server,
// over the real connection state holder with a recording repository.
class ProfileScreenTest : public StandInSession<testing_support::QmlScreenFixture> {
 protected:
  void SetUp() override {
    StandInSession::SetUp();
    // A skip or a failed assertion in the base ends just the base's SetUp, so it has to be checked
    // again here before anything talks to the server.
    if (IsSkipped() || HasFatalFailure()) return;
    connect(prefs);
    prefs->setBool("onboarding_completed", true);
    repo->status.add(proxy_core::ConnectionStatus::disconnected());
    overrides.push_back(proxy_core::connectionRepositoryProvider.overrideWithValue(repo));
    overrides.push_back(
        proxy_core::hapticPlatformProvider.overrideWithValue(std::make_shared<proxy_core::NoHapticPlatform>()));
    overrides.push_back(
        proxy_core::activeProfileProvider.overrideWith([] { return std::make_shared<OneActiveProfile>(); }));
    // Starts at the real present, so that expiries the server counts from its own now fit the fake
    // clock.
    clock.setEpochMillis(QDateTime::currentMSecsSinceEpoch());
  }

  std::shared_ptr<app::Auth> auth() { return container().notifier(app::authProvider); }
  void logIn(const QString& account) {
    ASSERT_EQ(testing_support::await(auth()->login(account, kPassword, app::AuthType::phone)), std::nullopt);
  }
  void logInAsGuest() {
    testing_support::await(auth()->guestLogin());
    ASSERT_TRUE(container().read(app::authProvider).isLoggedIn);
  }
  // Replaces the held user's membership (as a refresh would).
  void setMembership(std::optional<qint64> level, std::optional<QString> expiry) {
    // Changes the held state alone, unlike membership(), which changes the server's record.
    // Without a user, a default one is filled in.
    auto state = container().read(app::authProvider);
    auto user = state.user.value_or(app::User{});
    user.vipLevel = level;
    user.vipExpireAt = std::move(expiry);
    auth()->setState(state.copyWith({.user = user}));
    testing_support::drainEvents();
  }
  // Keeps the milliseconds, since the clock seldom stands on a whole second. Cutting them off
  // would end a countdown up to 999 ms early and shift the expected texts by one.
  QString inSeconds(qint64 s) {
    return QDateTime::fromMSecsSinceEpoch(clock.epochMillis() + s * 1000).toString(Qt::ISODateWithMs);
  }

  // The proxy core reports a running connection and the home page follows.
  void connectVpn() {
    // Taken once and kept, so that connecting a second time does not replace the subscription.
    if (!coreHold_.active()) coreHold_ = container().hold(proxy_core::connectionNotifierProvider);
    repo->status.add(proxy_core::ConnectionStatus::connected());
    container().notifier(app::vpnStateProvider)->markConnected();
    testing_support::drainEvents();
  }
  int disconnects() const { return static_cast<int>(repo->calls.count(QStringLiteral("disconnect"))); }

  // Loads the tab and waits for its membership card.
  void showProfile() {
    ASSERT_TRUE(load(QStringLiteral("ProfileScreen")));
    ASSERT_TRUE(waitUntil([&] { return item(QStringLiteral("profileHeader")) != nullptr; }, 10000));
  }
  // A hidden or missing item gives an empty text, so an expected "" does not tell these from an
  // item that shows nothing.
  QString shownText(const QString& name) {
    auto* i = item(name);
    return i && shown(i) ? text(i) : QString();
  }
  // Goes second by second, so that what one second sets off has run before the next begins; a
  // single jump would pass over the steps between.
  void tick(int seconds) {
    for (int i = 0; i < seconds; ++i) {
      clock.advance(std::chrono::seconds(1));
      testing_support::drainEvents();
    }
  }
  QString snackBar() { return scope().snackBars().showing() ? scope().snackBars().text() : QString(); }
  QString location() { return scope().router().location(); }

  std::shared_ptr<testing_support::FakeConnectionRepository> repo =
      std::make_shared<testing_support::FakeConnectionRepository>();

 private:
  rt::Subscription coreHold_;
};

}  // namespace profile_test
