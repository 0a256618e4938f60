#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QQuickItem>
#include <QTest>

#include "app/features/auth/state/auth.h"
#include "app/features/invite/invite_view_model.h"
#include "runtime/provider/provider_container.h"
#include "support/qml/guest_screen_fixture.h"

namespace {

// The invite page in a real web view on the stand-in server's invite page,
// signed in as a guest.
class InvitePage : public testing_support::GuestScreenFixture {
 protected:
  const QString kWeb = QStringLiteral("inviteWebView");
  QQuickItem* web() { return item(kWeb); }
  app::InviteViewModel* vm() { return object<app::InviteViewModel>(QStringLiteral("inviteViewModel")); }
  bool waitForLoad(const QUrl& url) { return GuestScreenFixture::waitForLoad(kWeb, url); }
  QString page(const QString& script) { return evaluate(kWeb, script); }
  bool pageReads(const QString& script, const QString& expected) {
    return GuestScreenFixture::pageReads(kWeb, script, expected);
  }
  QUrl inviteUrl() const { return QUrl(server().baseUrl() + QStringLiteral("/pages/invite")); }
};

const QString kCode = QStringLiteral("document.getElementById('code').textContent");

TEST_F(InvitePage, HandsTheTokenOverOnItsOriginAndNothingElsewhere) {
  load(QStringLiteral("InviteScreen"));
  ASSERT_TRUE(waitUntil([&] { return web() != nullptr; }, 10000)) << "no web view";
  ASSERT_TRUE(waitForLoad(inviteUrl()));
  EXPECT_FALSE(shown(item(QStringLiteral("inviteSpinner"))));
  // The page used the handed-over token to ask the server for the invite code.
  ASSERT_TRUE(pageReads(kCode + QStringLiteral(".startsWith('QS')"), QStringLiteral("true")));
  EXPECT_EQ(page(QStringLiteral("Object.keys(window.QingsunBridge).join()")), QStringLiteral("postMessage"));

  // The same page under another origin (another host name for this machine).
  QUrl foreign = inviteUrl();
  foreign.setHost(QStringLiteral("localhost"));
  web()->setProperty("url", foreign);
  ASSERT_TRUE(waitForLoad(foreign));
  QTest::qWait(500);
  EXPECT_EQ(page(kCode), QStringLiteral("加载中…")) << "nothing handed over";
  EXPECT_EQ(page(QStringLiteral("typeof window.QingsunBridge")), QStringLiteral("undefined"));
  // Whatever reaches the handler from there is ignored.
  QGuiApplication::clipboard()->setText(QStringLiteral("before"));
  vm()->handleMessage(QStringLiteral("copyToClipboard_elsewhere"));
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
}

TEST_F(InvitePage, CopiesAndRefreshesWhenThePageAsks) {
  load(QStringLiteral("InviteScreen"));
  ASSERT_TRUE(waitUntil([&] { return web() != nullptr; }, 10000)) << "no web view";
  ASSERT_TRUE(waitForLoad(inviteUrl()));
  ASSERT_TRUE(pageReads(kCode + QStringLiteral(".startsWith('QS')"), QStringLiteral("true")));
  const QString code = page(kCode);

  // The channel offers the handler's inherited deleteLater too; the page
  // cannot take the bridge away with it.
  page(
      QStringLiteral("new QWebChannel(qt.webChannelTransport, function (c) {"
                     " c.objects.QingsunBridge.deleteLater(); window.deleteAsked = true; })"));
  ASSERT_TRUE(pageReads(QStringLiteral("window.deleteAsked === true"), QStringLiteral("true")));
  QTest::qWait(300);
  ASSERT_NE(vm()->bridge(), nullptr);

  QGuiApplication::clipboard()->clear();
  page(QStringLiteral("document.getElementById('copy').click()"));
  ASSERT_TRUE(waitUntil([&] { return QGuiApplication::clipboard()->text() == code; }, 10000))
      << QGuiApplication::clipboard()->text().toStdString();

  ASSERT_FALSE(container().read(app::authProvider).user.has_value());
  page(QStringLiteral("document.getElementById('refresh').click()"));
  ASSERT_TRUE(waitUntil([&] { return container().read(app::authProvider).user.has_value(); }, 10000));
  EXPECT_FALSE(container().read(app::authProvider).user->id.isEmpty());
}

}  // namespace
