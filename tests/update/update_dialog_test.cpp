#include <gtest/gtest.h>

#include "app/core/view/snack_bar_host.h"
#include "app/core/view/view_scope.h"
#include "app/features/update/update_dialog_request.h"
#include "app/features/update/update_dialog_view_model.h"
#include "app/features/update/url_launcher.h"
#include "runtime/provider/provider_container.h"
#include "support/event_loop.h"

namespace {

// Records every way the dialog tried; each succeeds only when told to.
class RecordingLauncher : public app::UrlLauncher {
 public:
  bool external = false, byDefault = false, inApp = false;
  QStringList tried;
  QString clipboard;
  bool openExternal(const QUrl& url) override {
    tried << "external:" + url.toString();
    return external;
  }
  bool openDefault(const QUrl& url) override {
    tried << "default:" + url.toString();
    return byDefault;
  }
  rt::Task<bool> openInApp(QString url) override {
    tried << "app:" + url;
    co_return inApp;
  }
  void copyToClipboard(const QString& text) override { clipboard = text; }
};

class UpdateDialogOpen : public ::testing::Test {
 protected:
  std::shared_ptr<RecordingLauncher> launcher = std::make_shared<RecordingLauncher>();
  rt::ProviderContainer container{{app::urlLauncherProvider.overrideWithValue(launcher)}};
  app::ViewScope scope{container};
  app::UpdateDialogViewModel vm;

  void open(const QString& url) { testing_support::await(vm._openUrl(url)); }
  QString snack() const { return scope.snackBars().showing() ? scope.snackBars().text() : QString(); }
};

}  // namespace

TEST(UpdateDialogRequestTest, ForcedUpdateCannotBeDismissed) {
  app::AppUpdateInfo info{.hasUpdate = true,
                          .forceUpdate = true,
                          .latestVersion = "1.3.0",
                          .downloadUrl = "https://example.com/d",
                          .changelog = std::nullopt};
  auto forced = app::updateDialogRequest(info);
  EXPECT_FALSE(forced.dismissible);
  EXPECT_EQ(forced.component, QStringLiteral("UpdateDialog"));
  EXPECT_EQ(forced.properties.value("versionText").toString(), QStringLiteral("v1.3.0"));
  EXPECT_EQ(forced.properties.value("changelog").toString(), QString());
  EXPECT_TRUE(forced.properties.value("forceUpdate").toBool());

  info.forceUpdate = false;
  info.latestVersion.clear();
  info.changelog = QStringLiteral("修复问题");
  auto optional = app::updateDialogRequest(info);
  EXPECT_TRUE(optional.dismissible);
  EXPECT_EQ(optional.properties.value("versionText").toString(), QStringLiteral("v")) << "missing version: v alone";
  EXPECT_EQ(optional.properties.value("changelog").toString(), QStringLiteral("修复问题"));
}

TEST_F(UpdateDialogOpen, BrowserFirst) {
  launcher->external = true;
  open("https://example.com/d");
  EXPECT_EQ(launcher->tried, QStringList{"external:https://example.com/d"});
  EXPECT_EQ(snack(), QString());
}

TEST_F(UpdateDialogOpen, ThenTheDefaultWayThenTheWebView) {
  launcher->inApp = true;
  open("https://example.com/d");
  EXPECT_EQ(launcher->tried, (QStringList{"external:https://example.com/d", "default:https://example.com/d",
                                          "app:https://example.com/d"}));
  EXPECT_EQ(launcher->clipboard, QString());
}

TEST_F(UpdateDialogOpen, NothingOpensSoTheAddressIsCopied) {
  open("https://example.com/d");
  EXPECT_EQ(launcher->tried.size(), 3);
  EXPECT_EQ(launcher->clipboard, QStringLiteral("https://example.com/d"));
  EXPECT_EQ(snack(), QStringLiteral("无法打开浏览器，已复制下载链接"));
}

TEST_F(UpdateDialogOpen, AddressesThatAreNotHttpsAreNotOpened) {
  for (const char* url : {"http://example.com/d", "file:///tmp/x", "not a url", ""}) {
    open(url);
    EXPECT_TRUE(launcher->tried.isEmpty()) << url;
    EXPECT_EQ(snack(), QStringLiteral("更新链接无效")) << url;
    scope.snackBars().dismiss();
  }
}
