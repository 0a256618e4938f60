// The whole payment road against the stand-in API server: an order is
// created, paid on the stand-in's checkout page, and confirmed when the app
// gets the focus back; the signed-in user then has the longer membership.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QQuickItem>
#include <QUrlQuery>

#include "app/core/network/dio_client.h"
#include "app/core/view/dialog_host.h"
#include "app/core/view/snack_bar_host.h"
#include "app/core/view/view_scope.h"
#include "app/features/auth/state/auth.h"
#include "app/features/subscription/view/subscription_view_model.h"
#include "app/features/subscription/view/user_notice_view_model.h"
#include "app/features/update/url_launcher.h"
#include "runtime/provider/provider_container.h"
#include "runtime/settings.h"
#include "support/guest_api_client.h"
#include "support/qml/qml_screen_fixture.h"
#include "support/stand_in_api_server.h"

using namespace std::chrono_literals;

namespace {

// Keeps what the browser would have opened.
class RecordingLauncher : public app::UrlLauncher {
 public:
  // Answers true so that the caller goes on as if a browser had opened.
  bool openExternal(const QUrl& url) override {
    opened.push_back(url);
    return true;
  }
  QList<QUrl> opened;
};

const QString kNotConfirmed = QStringLiteral("支付结果暂未确认，请稍后在“我的订单”中查看");

class PaymentFlowTest : public testing_support::QmlScreenFixture {
 protected:
  // The order matters: the server must run before its settings are loaded, the settings come
  // before the sign-in, and the launcher is overridden before the page loads, so that paying
  // reaches the recorder and no real browser.
  void SetUp() override {
    // GTEST_SKIP returns from here, so nothing below runs when the variable is missing.
    if (qEnvironmentVariableIsEmpty("KR_SOURCE_DIR")) GTEST_SKIP() << "run through ctest (KR_SOURCE_DIR)";
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    rt::Settings::instance().load(server.settingsPath());
    const QString failure = testing_support::signInAsGuest(app::DioClient::instance(), QStringLiteral("qz_plans_e2e"));
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    clock.setEpochMillis(QDateTime::currentMSecsSinceEpoch());
    overrides.push_back(app::urlLauncherProvider.overrideWithValue(launcher));
    load("SubscriptionScreen");
    // Texts are collected as they appear, because a bar may be gone by the time a test looks. A
    // change that leaves no bar showing is passed over.
    QObject::connect(&scope().snackBars(), &app::SnackBarHost::currentChanged, [this] {
      if (scope().snackBars().showing()) notices << scope().snackBars().text();
    });
    // Dialogs are recorded when they are inserted, so the tests can count those that have closed
    // since.
    QObject::connect(&scope().dialogs(), &QAbstractItemModel::rowsInserted,
                     [this] { components << scope().dialogs().request(scope().dialogs().topId())->component; });
  }
  // The settings are one object for the whole process, so they are emptied before another test can
  // see this server's values.
  void TearDown() override { rt::Settings::instance().setValues({}); }

  // Runs the event loop with the page's clock moving on, until `done`.
  bool drive(const std::function<bool()>& done, int rounds = 600) {
    // Each round runs the event loop for about 10 ms and then moves the page's clock by 100 ms.
    // The default 600 rounds thus cover a minute of page time in about six seconds of waiting.
    for (int i = 0; i < rounds; ++i) {
      if (done()) return true;
      waitUntil([] { return false; }, 10);
      clock.advance(100ms);
    }
    // The last round moved the clock after its check, so the condition is tested once more.
    return done();
  }

  app::SubscriptionViewModel* vm() { return object<app::SubscriptionViewModel>("subscriptionViewModel"); }

  // Picks the SVIP month and Alipay, pays, and answers the checkout address.
  QUrl startPayment() {
    // Clicks need real geometry: the card and the tile must exist, be shown and have a width, and
    // the user notice must have finished loading.
    const bool laidOut = waitUntil([&] {
      auto* card = item("planCard4");
      auto* tile = item("channelTile1");
      auto* notice = object<app::UserNoticeViewModel>("userNoticeViewModel");
      return card && tile && shown(card) && shown(tile) && card->width() > 0 && tile->width() > 0 && notice &&
             !notice->loading();
    });
    // An empty QUrl is invalid, so the callers' isValid() check also reports a page that did not
    // get ready or a payment that opened nothing.
    if (!laidOut) return {};
    waitUntil([] { return false; }, 100);  // the layouts' last polish
    click(item("planCard4"));
    click(item("channelTile1"));
    click(item("payButton"));
    if (!drive([&] { return !launcher->opened.isEmpty(); })) return {};
    // Taking the address out empties the list again, so the wait above would also work for a
    // second payment.
    return launcher->opened.takeLast();
  }

  // Stands in for the window getting the focus back, which is what starts a confirmation.
  void returnToApp() { vm()->didChangeAppLifecycleState(Qt::ApplicationActive); }

  // An open success dialog counts as not ended, so a test has to answer it before waiting on this.
  bool confirmationEnded() { return !vm()->verifyingOrder() && scope().dialogs().count() == 0; }

  // Presses the checkout page's pay button: the form it posts.
  static bool payOnCheckout(const QUrl& checkout) {
    // The order's two values move from the query into the form body, and the form goes to the same
    // address without its query. A checkout address ending in /pay/checkout?oid=7&t=x is posted to
    // /pay/checkout with the body oid=7&t=x.
    const QUrlQuery query(checkout);
    QUrlQuery form;
    form.addQueryItem(QStringLiteral("oid"), query.queryItemValue(QStringLiteral("oid")));
    form.addQueryItem(QStringLiteral("t"), query.queryItemValue(QStringLiteral("t")));
    QNetworkAccessManager nam;
    QNetworkRequest request(QUrl(checkout.adjusted(QUrl::RemoveQuery)));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    QNetworkReply* reply = nam.post(request, form.toString(QUrl::FullyEncoded).toUtf8());
    // The request is asynchronous, so a local loop blocks here until it has finished. The signal
    // comes from the event loop, so connecting after post() is not too late.
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    // A page that loads without the success text counts as unpaid, so both conditions are needed.
    const bool paid =
        reply->error() == QNetworkReply::NoError && QString::fromUtf8(reply->readAll()).contains("支付成功");
    reply->deleteLater();
    return paid;
  }

  // Counts the success dialogs opened so far, closed ones included.
  int successDialogs() const { return static_cast<int>(components.count(QStringLiteral("PaymentSuccessDialog"))); }

  // Reads the provider afresh, so each call sees the latest refresh.
  std::optional<app::User> user() { return container().read(app::authProvider).user; }

  testing_support::StandInApiServer server;
  std::shared_ptr<RecordingLauncher> launcher = std::make_shared<RecordingLauncher>();
  QStringList notices;
  QStringList components;
};

}  // namespace

TEST_F(PaymentFlowTest, AReturnBeforePayingIsNotAFailureAndTheReturnAfterPayingConfirms) {
  const QUrl checkout = startPayment();
  ASSERT_TRUE(checkout.isValid());
  EXPECT_TRUE(checkout.toString().startsWith(server.baseUrl() + "/pay/checkout?"));
  // The progress dialog of creating the order has been recorded but has already closed, hence one
  // component and no open dialog.
  EXPECT_EQ(components, QStringList{"PaymentProgressDialog"});
  EXPECT_EQ(scope().dialogs().count(), 0);
  ASSERT_TRUE(vm()->pendingOrderId().has_value());
  // The auth state holds no user yet, so a user appearing later shows that the refresh has run.
  EXPECT_FALSE(user().has_value());

  // Back before paying: five unpaid answers, a neutral notice, the order kept.
  returnToApp();
  // Checked without running the loop, so the confirmation must begin within the lifecycle call
  // itself.
  ASSERT_TRUE(vm()->verifyingOrder());
  EXPECT_EQ(scope().dialogs().request(scope().dialogs().topId())->message, QStringLiteral("正在确认订单..."));
  // The end of the confirmation and the arrival of the user are separate events, so the wait
  // covers both.
  ASSERT_TRUE(drive([&] { return confirmationEnded() && user().has_value(); }));
  EXPECT_EQ(notices, QStringList{kNotConfirmed});
  // Both must survive the unpaid answers, or the return after paying would have nothing to ask
  // about.
  EXPECT_TRUE(vm()->awaitingPaymentReturn());
  EXPECT_TRUE(vm()->pendingOrderId().has_value());
  EXPECT_EQ(successDialogs(), 0);
  // The user was refreshed after the last try all the same: a guest, no SVIP yet.
  EXPECT_NE(user()->vipLevel, 200);

  ASSERT_TRUE(payOnCheckout(checkout));
  returnToApp();
  // The return after paying starts a new round of questions about the same order, this time ending
  // in the success dialog.
  ASSERT_TRUE(drive([&] { return successDialogs() == 1; }));
  const int dialog = scope().dialogs().topId();
  EXPECT_EQ(scope().dialogs().request(dialog)->title, QStringLiteral("支付成功"));
  EXPECT_EQ(scope().dialogs().request(dialog)->message, QStringLiteral("您的订单已支付成功。"));
  EXPECT_EQ(scope().dialogs().request(dialog)->actions, QStringList{"知道了"});
  // The user is refreshed once the dialog is closed.
  EXPECT_NE(user()->vipLevel, 200);
  // Index 0 is the dialog's single action. The refresh waits for this answer.
  scope().dialogs().answer(dialog, 0);
  // The membership is read straight after this wait, so the test relies on the order id being
  // cleared no earlier than the user is refreshed.
  ASSERT_TRUE(drive([&] { return !vm()->pendingOrderId().has_value(); }));
  ASSERT_TRUE(user().has_value());
  EXPECT_EQ(user()->vipLevel, 200);
  const auto expiry = QDateTime::fromString(user()->vipExpireAt.value_or(QString()), Qt::ISODate);
  ASSERT_TRUE(expiry.isValid()) << user()->vipExpireAt.value_or("none").toStdString();
  // This compares with the system time, because drive() has moved the page's clock ahead. A bound
  // of 29 days leaves a day of slack below a 30-day month.
  EXPECT_GT(expiry, QDateTime::currentDateTime().addDays(29));

  // Later returns ask nothing more.
  returnToApp();
  // The flag would be set at once if this return had started another confirmation.
  EXPECT_FALSE(vm()->verifyingOrder());
  EXPECT_FALSE(vm()->awaitingPaymentReturn());
}

// Guards against a doubled confirmation, both while one is running and after it has ended.
TEST_F(PaymentFlowTest, TwoReturnsAfterOnePaymentConfirmOnce) {
  const QUrl checkout = startPayment();
  ASSERT_TRUE(checkout.isValid());
  const QString oid = QUrlQuery(checkout).queryItemValue(QStringLiteral("oid"));
  // The order is marked as paid through the server's hook, without the checkout page. An empty
  // answer would mean that the payment was not recorded.
  ASSERT_FALSE(
      server.hook("POST", QStringLiteral("order_paid"), QStringLiteral(R"({"oid":"%1"})").arg(oid).toUtf8()).isEmpty());
  returnToApp();
  // No event loop runs between the two returns, so the second one arrives while the first is still
  // being confirmed.
  returnToApp();
  ASSERT_TRUE(drive([&] { return successDialogs() == 1; }));
  scope().dialogs().answer(scope().dialogs().topId(), 0);
  ASSERT_TRUE(drive([&] { return confirmationEnded() && !vm()->pendingOrderId().has_value(); }));
  returnToApp();
  // The condition stays false on purpose, so all 30 rounds run, three seconds of page time in
  // which an extra dialog could show up.
  drive([] { return false; }, 30);
  EXPECT_EQ(successDialogs(), 1);
  EXPECT_EQ(components.count(QStringLiteral("PaymentProgressDialog")), 2);  // one order, one confirmation
  EXPECT_TRUE(notices.isEmpty());
}

TEST_F(PaymentFlowTest, AnOrderStillUnpaidHalfAnHourLaterIsLeftToTheOrderList) {
  ASSERT_TRUE(startPayment().isValid());
  // The jump comes before the return, so the order is already over half an hour old when the
  // questions begin.
  clock.advance(31min);
  returnToApp();
  ASSERT_TRUE(drive([&] { return confirmationEnded() && user().has_value(); }));
  EXPECT_EQ(notices, QStringList{kNotConfirmed});
  // The notice is the same as for an early return, but here the order is dropped, so a later
  // return has nothing to confirm.
  EXPECT_FALSE(vm()->awaitingPaymentReturn());
  EXPECT_FALSE(vm()->pendingOrderId().has_value());
}
