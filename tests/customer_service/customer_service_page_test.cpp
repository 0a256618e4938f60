/*
 * Loads the customer service screen against a local test server and checks what the user gets: the
 * configured page with the user's id, an error text when the address is empty or refused, or a
 * permission question. Hooks on the server replace the app config reply and are placed before
 * load(), so that the screen's request meets them. The view model decides whether the page is
 * shown and turns permission requests into dialogs, and its permissionAnswered signal carries the
 * outcome back.
 */
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QUrlQuery>

#include "app/core/view/dialog_host.h"
#include "app/core/view/view_scope.h"
#include "app/features/auth/state/auth.h"
#include "app/features/customer_service/customer_service_view_model.h"
#include "app/features/customer_service/page_permissions.h"
#include "app/features/update/app_config.h"
#include "runtime/provider/provider_container.h"
#include "support/event_loop.h"
#include "support/qml/guest_screen_fixture.h"

namespace {

using app::PagePermissions;

class CustomerServicePage : public testing_support::GuestScreenFixture {
 protected:
  const QString kWeb = QStringLiteral("customerServiceWebView");
  // Looks the object up on each call. It may not exist yet while the screen loads, so waits test
  // the result for null first.
  app::CustomerServiceViewModel* vm() {
    return object<app::CustomerServiceViewModel>(QStringLiteral("customerServiceViewModel"));
  }
  // Refreshes the user from the server and waits before reading, so the id is the current one.
  // Without a user the result is empty.
  QString userId() {
    auto holder = container().notifier(app::authProvider);
    testing_support::await(holder->refreshUserInfo());
    const auto& user = container().read(app::authProvider).user;
    return user ? user->id : QString();
  }
};

TEST_F(CustomerServicePage, OpensTheConfiguredPageWithTheUsersId) {
  const QString uid = userId();
  // An empty id would make the expected address below meaningless, so the test stops here.
  ASSERT_FALSE(uid.isEmpty());
  load(QStringLiteral("CustomerServiceScreen"));
  // Checked right after load(), while the page is still on its way; the same spinner must be gone
  // once the page has loaded.
  EXPECT_TRUE(shown(item(QStringLiteral("customerServiceSpinner"))));
  QUrl expected(server().baseUrl() + QStringLiteral("/pages/customer-service"));
  expected.setQuery(QStringLiteral("uid=") + uid);
  ASSERT_TRUE(waitForLoad(kWeb, expected));
  // Reads the id out of the page itself, which shows that it reached the page and not just the
  // address.
  EXPECT_TRUE(pageReads(kWeb, QStringLiteral("document.querySelector('code').textContent"), uid));
  EXPECT_TRUE(waitUntil([&] { return !shown(item(QStringLiteral("customerServiceSpinner"))); }));
  EXPECT_FALSE(shown(item(QStringLiteral("customerServiceError"))));
}

TEST_F(CustomerServicePage, WithoutAConfigurationSaysTheAddressIsEmpty) {
  // The reply carries an error code and no data, so no address is available to the screen.
  const QJsonObject order{{"path", "/api/app_config"}, {"code", 500}, {"msg", "忙"}};
  server().hook("POST", QStringLiteral("force"), QJsonDocument(order).toJson());
  load(QStringLiteral("CustomerServiceScreen"));
  ASSERT_TRUE(waitUntil([&] { return shown(item(QStringLiteral("customerServiceError"))); }, 10000));
  EXPECT_EQ(text(item(QStringLiteral("customerServiceError"))), QStringLiteral("客服链接为空"));
  EXPECT_FALSE(shown(item(QStringLiteral("customerServiceSpinner"))));
  // An inactive loader creates no item, so the web page is not even built behind the error text.
  EXPECT_FALSE(item(QStringLiteral("customerServicePageLoader"))->property("active").toBool());
}

TEST_F(CustomerServicePage, AnAddressTheWebGateRefusesIsNotOpened) {
  struct Case {
    const char* address;
    const char* error;
  };
  // The first two addresses parse but are refused for their scheme. The third has a raw blank,
  // does not parse, and gives a different text.
  const Case cases[] = {
      {"http://kf.example.com/chat", "链接无效"},
      {"file:///etc/passwd", "链接无效"},
      {"https://kf.example.com/a b", "加载失败"},
  };
  for (const auto& c : cases) {
    const QJsonObject order{
        {"path", "/api/app_config"}, {"code", 0}, {"data", QJsonObject{{"customer_address", c.address}}}};
    server().hook("POST", QStringLiteral("force"), QJsonDocument(order).toJson());
    load(QStringLiteral("CustomerServiceScreen"));
    ASSERT_TRUE(waitUntil([&] { return shown(item(QStringLiteral("customerServiceError"))); }, 10000)) << c.address;
    EXPECT_EQ(text(item(QStringLiteral("customerServiceError"))), QString::fromUtf8(c.error)) << c.address;
    EXPECT_FALSE(item(QStringLiteral("customerServicePageLoader"))->property("active").toBool()) << c.address;
    // Drops the config of this case, so the next load asks the server again instead of reusing the
    // previous address.
    container().invalidate(app::appConfigProvider);
  }
}

TEST_F(CustomerServicePage, AsksOncePerFeatureForItsOwnOriginAndRefusesOthers) {
  load(QStringLiteral("CustomerServiceScreen"));
  ASSERT_TRUE(waitUntil([&] { return vm() && vm()->showPage(); }, 10000));
  const QUrl own(server().baseUrl());
  auto& dialogs = scope().dialogs();
  // The spy must exist before the first request, since it records only signals sent after its
  // creation.
  QSignalSpy answers(vm(), &app::CustomerServiceViewModel::permissionAnswered);
  const auto lastAnswer = [&] {
    // takeLast() also removes the entry, so the count is back at 0 after each check and the next
    // answer makes it 1 again.
    const auto args = answers.takeLast();
    return std::make_tuple(args.at(0).toUrl(), args.at(1).toInt(), args.at(2).toBool());
  };

  // Asked and allowed: the second request gets the same answer without a question.
  vm()->permissionRequested(own, PagePermissions::videoCapture);
  ASSERT_EQ(dialogs.count(), 1);
  EXPECT_TRUE(dialogs.request(dialogs.topId())->message.contains(QStringLiteral("摄像头")));
  EXPECT_EQ(answers.count(), 0) << "nothing granted before the user answers";
  // 1 allows and 0, used further down, denies.
  dialogs.answer(dialogs.topId(), 1);
  ASSERT_TRUE(waitUntil([&] { return answers.count() == 1; }));
  EXPECT_EQ(lastAnswer(), std::make_tuple(own, int(PagePermissions::videoCapture), true));
  vm()->permissionRequested(own, PagePermissions::videoCapture);
  EXPECT_EQ(dialogs.count(), 0);
  // Checked without waiting: a remembered answer is sent during the request itself, whereas the
  // first one came only after the dialog.
  ASSERT_EQ(answers.count(), 1);
  EXPECT_EQ(lastAnswer(), std::make_tuple(own, int(PagePermissions::videoCapture), true));

  // Asked and denied: stays denied for this page.
  vm()->permissionRequested(own, PagePermissions::audioCapture);
  ASSERT_EQ(dialogs.count(), 1);
  dialogs.answer(dialogs.topId(), 0);
  ASSERT_TRUE(waitUntil([&] { return answers.count() == 1; }));
  EXPECT_FALSE(std::get<2>(lastAnswer()));
  vm()->permissionRequested(own, PagePermissions::audioCapture);
  EXPECT_EQ(dialogs.count(), 0);
  ASSERT_EQ(answers.count(), 1);
  EXPECT_FALSE(std::get<2>(lastAnswer()));

  // Another origin (another port of this machine too) is refused without a question.
  QUrl otherPort = own;
  // Same scheme and host, with only the port one higher, which is enough to make it another
  // origin.
  otherPort.setPort(own.port() + 1);
  for (const QUrl& foreign : {QUrl(QStringLiteral("https://evil.example.com")), otherPort}) {
    // Geolocation has not been asked about before, so the refusal cannot come from a remembered
    // answer.
    vm()->permissionRequested(foreign, PagePermissions::geolocation);
    EXPECT_EQ(dialogs.count(), 0);
    ASSERT_EQ(answers.count(), 1);
    EXPECT_EQ(lastAnswer(), std::make_tuple(foreign, int(PagePermissions::geolocation), false));
  }
}

}  // namespace
