#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

#include "app/core/router/app_router.h"
#include "app/core/view/dialog_host.h"
#include "app/core/view/snack_bar_host.h"
#include "app/core/view/view_scope.h"
#include "app/features/account_binding/bind_account_view_model.h"
#include "app/features/auth/state/auth.h"
#include "app/features/update/app_config.h"
#include "proxy_core/features/connection/data/connection_repository_provider.h"
#include "proxy_core/features/profile/notifier/active_profile.h"
#include "proxy_core/singbox/service/singbox_service_provider.h"
#include "runtime/provider/provider_container.h"
#include "support/connection/fake_connection_repository.h"
#include "support/connection/fake_singbox_service.h"
#include "support/event_loop.h"
#include "support/qml/guest_screen_fixture.h"

namespace {

using testing_support::drainEvents;

// The seeded stream hands its listener an empty profile at once, so the app sees "no profile" as a
// known answer and not as one still being loaded.
class NoActiveProfile : public proxy_core::ActiveProfile {
 public:
  rt::ValueStream<std::optional<proxy_core::ProfileEntity>> build() override {
    return rt::ValueStream<std::optional<proxy_core::ProfileEntity>>::seeded(std::nullopt);
  }
};

// The whole app, signed in as a guest against the stand-in server, over a
// connection that reports connected.
class AccountPages : public testing_support::GuestScreenFixture {
 protected:
  void SetUp() override {
    GuestScreenFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // Set before the app loads, so that deletion finds a connection to stop.
    repo->status.add(proxy_core::ConnectionStatus::connected());
    overrides.push_back(proxy_core::connectionRepositoryProvider.overrideWithValue(repo));
    overrides.push_back(proxy_core::singboxServiceProvider.overrideWithValue(engine));
    overrides.push_back(
        proxy_core::activeProfileProvider.overrideWith([] { return std::make_shared<NoActiveProfile>(); }));
    prefs->setBool(QStringLiteral("onboarding_completed"), true);
    prefs->setBool(QStringLiteral("auth_logged_in"), true);
  }
  void TearDown() override {
    // Parked calls are released while the fixture is still up; the base TearDown comes after.
    repo->parked.releaseAll();
    GuestScreenFixture::TearDown();
  }

  // The page is pushed on top of /home, which is why a page that closes itself is later recognised
  // by the location going back to /home.
  void open(const QString& location, const QString& screen) {
    load(QStringLiteral("KestrelApp"));
    ASSERT_TRUE(waitUntil([&] { return scope().router().location() == QStringLiteral("/home"); }, 10000));
    app::appRouter().push(location);
    ASSERT_TRUE(waitUntil([&] { return shown(item(screen)); }, 10000)) << screen.toStdString();
    // Presses land once the page transition is over.
    auto* stack = item(QStringLiteral("pageStack"));
    // Checked before the wait below, whose condition reads a property through this pointer.
    ASSERT_NE(stack, nullptr);
    ASSERT_TRUE(waitUntil([&] { return !stack->property("busy").toBool(); }));
  }
  QString location() { return scope().router().location(); }
  QString snackBar() { return scope().snackBars().showing() ? scope().snackBars().text() : QString(); }
  // Lets the clock run while waiting (the VPN stop waits a second on it).
  bool waitRunningClock(const std::function<bool()>& done) {
    // Each poll moves the clock 100 ms before it looks, so a one-second delay has passed after ten
    // polls.
    return waitUntil(
        [&] {
          clock.advance(rt::Millis(100));
          return done();
        },
        15000);
  }
  app::BindAccountViewModel* bindVm() {
    return object<app::BindAccountViewModel>(QStringLiteral("bindAccountViewModel"));
  }

  // Shared with the provider override, so the tests can read the calls the app made on it.
  std::shared_ptr<testing_support::FakeConnectionRepository> repo =
      std::make_shared<testing_support::FakeConnectionRepository>();
  std::shared_ptr<testing_support::FakeSingboxService> engine = std::make_shared<testing_support::FakeSingboxService>();
};

TEST_F(AccountPages, TheBindFormChecksItsInputsBeforeAnythingIsSent) {
  load(QStringLiteral("BindAccountScreen"));
  auto* vm = bindVm();
  ASSERT_NE(vm, nullptr);
  EXPECT_EQ(text(item(QStringLiteral("bindSubtitle"))), QStringLiteral("绑定手机号后，可以使用该账号登录"));

  struct Case {
    QString account, code, password;
    QString accountError, codeError, passwordError;
  };
  // The second row shows that a trailing blank is not trimmed from the account, and that five
  // characters are too few for code and password. The third shows seven are too many for a code
  // while six are enough for a password. The last passes with "ab$%ef", as this check looks at the
  // code's length and not at its characters.
  const Case cases[] = {
      {"", "", "", "请输入手机号", "请输入验证码", "请输入密码"},
      {"13800138000 ", "12345", "12345", "请输入正确的手机号格式", "请输入6位验证码", "密码至少6位"},
      {"13800138000", "1234567", "123456", "", "请输入6位验证码", ""},
      {"13800138000", "ab$%ef", "123456", "", "", ""},
  };
  for (const auto& c : cases) {
    vm->setAccount(c.account);
    vm->setCode(c.code);
    vm->setPassword(c.password);
    // The form is valid only when all three messages are empty, which is true of the last row
    // alone.
    EXPECT_EQ(vm->validate(), c.accountError.isEmpty() && c.codeError.isEmpty() && c.passwordError.isEmpty());
    // Lets the page take over the new messages before its items are read.
    drainEvents();
    EXPECT_EQ(text(item(QStringLiteral("accountFieldError"))), c.accountError) << c.account.toStdString();
    EXPECT_EQ(vm->codeError(), c.codeError) << c.code.toStdString();
    EXPECT_EQ(text(item(QStringLiteral("passwordFieldError"))), c.passwordError) << c.password.toStdString();
  }

  // Another kind: only the password stays, and no message.
  vm->setAccount(QStringLiteral("1380013800"));
  // The number has ten digits, one short, so this leaves an error that the switch of kind must
  // clear.
  vm->validate();
  click(item(QStringLiteral("kindTabEmail")));
  EXPECT_EQ(vm->account(), QString());
  EXPECT_EQ(vm->code(), QString());
  EXPECT_EQ(vm->password(), QStringLiteral("123456"));
  EXPECT_EQ(vm->accountError(), QString());
  EXPECT_EQ(text(item(QStringLiteral("bindSubtitle"))), QStringLiteral("绑定邮箱后，可以使用该账号登录"));

  // A code for no valid account is not asked for.
  click(item(QStringLiteral("kindTabPhone")));
  // Switching back to the phone kind left the account empty, so the task ends with false and a
  // message.
  EXPECT_FALSE(testing_support::await(vm->sendCode()));
  EXPECT_EQ(snackBar(), QStringLiteral("请先输入正确的手机号"));
  EXPECT_FALSE(vm->binding());
}

TEST_F(AccountPages, BindingAGuestKeepsItSignedInAndClosesThePage) {
  open(QStringLiteral("/bind-account"), QStringLiteral("bindAccountScreen"));
  auto* vm = bindVm();
  const QString account = QStringLiteral("guest-bound@qingsun.dev");
  click(item(QStringLiteral("kindTabEmail")));
  vm->setAccount(account);
  // Must finish before the code is read below, since the server has a code for this account only
  // once one was requested.
  ASSERT_TRUE(testing_support::await(vm->sendCode())) << snackBar().toStdString();
  EXPECT_EQ(snackBar(), QStringLiteral("验证码已发送"));
  vm->setCode(server().lastCode(account));
  vm->setPassword(QStringLiteral("secret-9"));
  // Clears the "code sent" message, so the next one read comes from the binding.
  scope().snackBars().dismiss();

  click(item(QStringLiteral("bindButton")));
  // The flag is up as soon as the click returns, while the server's answer is still to come.
  EXPECT_TRUE(vm->binding());
  ASSERT_TRUE(waitUntil([&] { return location() == QStringLiteral("/home"); }, 10000));
  EXPECT_EQ(snackBar(), QStringLiteral("账号绑定成功！"));
  EXPECT_EQ(scope().snackBars().color(), QColor(0x16, 0xA3, 0x4A));
  const auto user = container().read(app::authProvider).user;
  // The user is optional and is dereferenced on the next line.
  ASSERT_TRUE(user.has_value());
  EXPECT_EQ(user->email.value_or(QString()), account) << "the refreshed user carries the bound address";
  EXPECT_EQ(prefs->getBool(QStringLiteral("auth_logged_in")), true);
  EXPECT_FALSE(repo->calls.contains(QStringLiteral("disconnect"))) << "binding leaves the VPN alone";
}

TEST_F(AccountPages, ABindTheServerRefusesStaysOnThePage) {
  open(QStringLiteral("/bind-account"), QStringLiteral("bindAccountScreen"));
  auto* vm = bindVm();
  vm->setAccount(QStringLiteral("13900139000"));
  // Six characters pass the form's own check, so the request goes out and it is the server that
  // refuses it; no code was requested for this account.
  vm->setCode(QStringLiteral("000000"));
  vm->setPassword(QStringLiteral("secret-9"));
  click(item(QStringLiteral("bindButton")));
  ASSERT_TRUE(waitUntil([&] { return !vm->binding(); }, 10000));
  // The wording of the refusal is left open: there must be a message, and it must not be the one
  // for success.
  EXPECT_FALSE(snackBar().isEmpty());
  EXPECT_NE(snackBar(), QStringLiteral("账号绑定成功！"));
  EXPECT_EQ(location(), QStringLiteral("/bind-account"));
}

TEST_F(AccountPages, DeletionStopsTheVpnThenSignsOut) {
  open(QStringLiteral("/account-deletion"), QStringLiteral("accountDeletionScreen"));
  click(item(QStringLiteral("applyButton")));
  auto& dialogs = scope().dialogs();
  ASSERT_TRUE(waitUntil([&] { return dialogs.count() == 1; }));
  EXPECT_EQ(dialogs.request(dialogs.topId())->title, QStringLiteral("申请注销账户"));
  // Answer 1 confirms the deletion; answer 0, used in the next test, cancels it.
  dialogs.answer(dialogs.topId(), 1);
  // Needs the running clock, because the sign-out comes after a VPN stop that waits on it.
  ASSERT_TRUE(waitRunningClock([&] { return location() == QStringLiteral("/login"); }));
  EXPECT_TRUE(repo->calls.contains(QStringLiteral("disconnect")));
  EXPECT_EQ(prefs->getBool(QStringLiteral("auth_logged_in")), false);
}

TEST_F(AccountPages, DeletionCancelledChangesNothing) {
  open(QStringLiteral("/account-deletion"), QStringLiteral("accountDeletionScreen"));
  click(item(QStringLiteral("applyButton")));
  auto& dialogs = scope().dialogs();
  ASSERT_TRUE(waitUntil([&] { return dialogs.count() == 1; }));
  dialogs.answer(dialogs.topId(), 0);
  // Twenty steps of 100 ms make two seconds, longer than the VPN stop takes, so a deletion started
  // in spite of the cancel would show in the checks below.
  for (int i = 0; i < 20; ++i) clock.advance(rt::Millis(100));
  drainEvents();
  EXPECT_EQ(location(), QStringLiteral("/account-deletion"));
  EXPECT_FALSE(repo->calls.contains(QStringLiteral("disconnect")));
  EXPECT_EQ(prefs->getBool(QStringLiteral("auth_logged_in")), true);
}

TEST_F(AccountPages, TheAgreementOpensInTheWebPageOrSaysItIsMissing) {
  open(QStringLiteral("/account-deletion"), QStringLiteral("accountDeletionScreen"));
  click(item(QStringLiteral("agreementLink")));
  ASSERT_TRUE(waitUntil([&] { return location() == QStringLiteral("/webview"); }, 10000));
  app::appRouter().pop();
  ASSERT_TRUE(waitUntil([&] { return location() == QStringLiteral("/account-deletion"); }));
  // The way back is animated too, and the link is pressed again below.
  ASSERT_TRUE(waitUntil([&] { return !item(QStringLiteral("pageStack"))->property("busy").toBool(); }));

  // An address of blanks only.
  const QJsonObject order{
      {"path", "/api/app_config"}, {"times", 5}, {"code", 0}, {"data", QJsonObject{{"delete_url", "   "}}}};
  // The forced answer has to be in place before the configuration is invalidated, or the next read
  // could still fetch the normal one with a usable link.
  server().hook("POST", QStringLiteral("force"), QJsonDocument(order).toJson());
  // The home tab may still hold the configuration it read.
  container().invalidate(app::appConfigProvider);
  // The same link now leads to a dialog, as an address of blanks counts as missing, and the
  // location stays where it was.
  click(item(QStringLiteral("agreementLink")));
  auto& dialogs = scope().dialogs();
  ASSERT_TRUE(waitUntil([&] { return dialogs.count() == 1; }, 10000)) << location().toStdString();
  EXPECT_EQ(dialogs.request(dialogs.topId())->message, QStringLiteral("暂未配置注销协议链接"));
  EXPECT_EQ(location(), QStringLiteral("/account-deletion"));
}

}  // namespace
