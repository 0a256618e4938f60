#include <gtest/gtest.h>

#include "app/core/app_info/app_info_state.h"
#include "app/core/network/dio_client.h"
#include "app/core/router/app_router.h"
#include "app/core/view/dialog_host.h"
#include "app/core/view/snack_bar_host.h"
#include "app/core/view/view_scope.h"
#include "app/features/about/about_view_model.h"
#include "app/features/about/package_info_provider.h"
#include "app/features/update/app_config.h"
#include "app/features/update/url_launcher.h"
#include "runtime/settings.h"
#include "support/event_loop.h"
#include "support/guest_api_client.h"
#include "support/qml/qml_screen_fixture.h"
#include "support/stand_in_suite.h"

using app::AboutViewModel;

namespace {

// Records what the page hands to the browser and the clipboard.
class RecordingLauncher : public app::UrlLauncher {
 public:
  bool openExternal(const QUrl& url) override {
    opened.push_back(url.toString());
    return true;
  }
  void copyToClipboard(const QString& text) override { copied.push_back(text); }
  QStringList opened;
  QStringList copied;
};

// A configuration that never arrives, or fails.
class PendingConfig : public app::AppConfig {
 public:
  rt::Task<std::optional<app::AppConfigModel>> build() override {
    // The hour is counted on the container's clock, so the page stays in its loading state until a
    // test advances that clock.
    co_await rt::sleepFor(ref().clock(), std::chrono::hours(1));
    co_return std::nullopt;
  }
};
class FailingConfig : public app::AppConfig {
 public:
  rt::Task<std::optional<app::AppConfigModel>> build() override {
    throw rt::Error(QStringLiteral("配置不可用"));
    // Never reached, but it makes build() a coroutine: the error is then kept in the task and
    // reaches whoever awaits it, instead of leaving the call to build() itself.
    co_return std::nullopt;
  }
};

}  // namespace

// The about page against the stand-in server's configuration.
class AboutScreenTest : public testing_support::StandInSuite<testing_support::QmlScreenFixture> {
 protected:
  void SetUp() override {
    StandInSuite::SetUp();
    // A skip or fatal failure in the base SetUp returns from that function only, so it is checked
    // again before the server is used.
    if (IsSkipped() || HasFatalFailure()) return;
    // The configuration comes through the process's API client.
    ASSERT_EQ(testing_support::signInAsGuest(app::DioClient::instance(), QStringLiteral("qz_about_1")), "");
    overrides.push_back(app::urlLauncherProvider.overrideWithValue(launcher));
    overrides.push_back(app::packageInfoProvider.overrideWithValue(
        {QStringLiteral("青隼"), QStringLiteral("dev.qingsun.app"), QStringLiteral("1.4.2"), QStringLiteral("87")}));
    prefs->setBool("onboarding_completed", true);
    prefs->setBool("auth_logged_in", true);
  }

  // Gives null when the page has no such view model, so callers assert on the result first.
  // Overrides, settings and forced answers must be in place before this call, because it loads the
  // page and waits for the configuration.
  AboutViewModel* open() {
    load("AboutScreen");
    auto* vm = object<AboutViewModel>("aboutViewModel");
    if (vm) waitUntil([&] { return !vm->loading(); });
    return vm;
  }
  void forceConfig(const nlohmann::json& data) {
    server().hook(
        "POST", QStringLiteral("force"),
        QByteArray::fromStdString(nlohmann::json{{"path", "/api/app_config"}, {"code", 0}, {"data", data}}.dump()));
  }
  // Empty when no snack bar is showing, so one comparison covers both its text and its absence.
  QString snack() { return scope().snackBars().showing() ? scope().snackBars().text() : QString(); }

  // The provider override holds this same object, so the test sees the calls the page makes.
  std::shared_ptr<RecordingLauncher> launcher = std::make_shared<RecordingLauncher>();
};

TEST_F(AboutScreenTest, ShowsTheAppAndTheServersContactsWithCopy) {
  auto* vm = open();
  ASSERT_TRUE(vm);
  EXPECT_TRUE(shown(item("aboutCards")));
  EXPECT_EQ(text(item("aboutAppName")), "青隼");
  EXPECT_EQ(text(item("aboutVersion")), "版本：V1.4.2 (87)");
  EXPECT_EQ(text(item("customerEmailValue")), "support@qingsun.dev");
  EXPECT_EQ(text(item("businessEmailValue")), "business@qingsun.dev");
  EXPECT_EQ(text(item("officialSiteValue")), server().baseUrl() + "/pages/official");

  click(item("customerEmailCopy"));
  EXPECT_EQ(launcher->copied, QStringList{"support@qingsun.dev"});
  EXPECT_EQ(snack(), "已复制到剪贴板");
  // Takes the test clock past the snack bar's display time without real waiting.
  clock.advance(rt::Millis(2100));
  EXPECT_EQ(snack(), "");

  click(item("officialSiteValue"));
  EXPECT_EQ(launcher->opened, QStringList{server().baseUrl() + "/pages/official"});
}

TEST_F(AboutScreenTest, WithoutAddressesTheEntriesShowDashesAndTheDefaultSite) {
  // setValues replaces the whole map, so the connection settings are read back and passed along
  // with the site address. The new map is complete before the old one goes.
  rt::Settings::instance().setValues({{QStringLiteral("api_base_url"), rt::Settings::instance().text("api_base_url")},
                                      {QStringLiteral("api_secret"), rt::Settings::instance().text("api_secret")},
                                      {QStringLiteral("app_key"), rt::Settings::instance().text("app_key")},
                                      {QStringLiteral("official_site"), QStringLiteral("www.qingsun.example")}});
  // An empty string and a null must both end up as a dash.
  forceConfig({{"customer_email", ""}, {"business_email", nullptr}});
  auto* vm = open();
  ASSERT_TRUE(vm);
  EXPECT_EQ(text(item("customerEmailValue")), "—");
  EXPECT_EQ(text(item("businessEmailValue")), "—");
  EXPECT_EQ(text(item("officialSiteValue")), "www.qingsun.example");
  // The dash is display only: copying a missing address puts an empty string on the clipboard. The
  // site is shown as a bare host but copied with its https prefix.
  click(item("businessEmailCopy"));
  click(item("officialSiteCopy"));
  EXPECT_EQ(launcher->copied, (QStringList{"", "https://www.qingsun.example"}));
  EXPECT_EQ(snack(), "已复制到剪贴板");
  click(item("officialSiteValue"));
  EXPECT_EQ(launcher->opened, QStringList{"https://www.qingsun.example"});
}

TEST_F(AboutScreenTest, LegalPagesOpenInTheWebPageOrSayTheLinkIsMissing) {
  // The blanks around the agreement address must be gone when it reaches the web page; a privacy
  // address made of blanks counts as missing.
  forceConfig({{"agreement_url", " " + server().baseUrl().toStdString() + "/pages/agreement "}, {"privacy_url", "  "}});
  auto* vm = open();
  ASSERT_TRUE(vm);
  click(item("agreementView"));
  ASSERT_TRUE(waitUntil([&] { return scope().router().location() == "/webview"; }));
  // The pushed route carries the title and address as a map in its extra data.
  const QVariantMap extra = scope().router().stack().back().extra.toMap();
  EXPECT_EQ(extra.value("title"), "用户协议");
  EXPECT_EQ(extra.value("url"), server().baseUrl() + "/pages/agreement");

  vm->openPrivacy();
  ASSERT_TRUE(waitUntil([&] { return scope().dialogs().count() == 1; }));
  const auto request = scope().dialogs().request(scope().dialogs().topId());
  EXPECT_EQ(request->title, "隐私政策");
  EXPECT_EQ(request->message, "链接为空，稍后重试");
  EXPECT_EQ(request->actions, QStringList{"确定"});
  scope().dialogs().answer(scope().dialogs().topId(), 0);
  EXPECT_EQ(scope().dialogs().count(), 0);
}

TEST_F(AboutScreenTest, AnAddressTheWebPageWouldRefuseCountsAsNone) {
  forceConfig({{"agreement_url", "file:///etc/passwd"}});
  auto* vm = open();
  ASSERT_TRUE(vm);
  // The address is not empty, yet it ends in the same dialog as a missing one and nothing is
  // pushed.
  vm->openAgreement();
  ASSERT_TRUE(waitUntil([&] { return scope().dialogs().count() == 1; }));
  EXPECT_EQ(scope().dialogs().request(scope().dialogs().topId())->title, "用户协议");
  EXPECT_NE(scope().router().location(), "/webview");
}

// Until the package information is read the line falls back to the app's
// identity, or to "版本：" alone.
TEST_F(AboutScreenTest, VersionBeforeThePackageInformationIsRead) {
  // SetUp has already overridden this provider with a fixed value; the test relies on the later
  // entry winning.
  overrides.push_back(app::packageInfoProvider.overrideWith([](rt::Ref& ref) -> rt::Task<proxy_core::PackageInfo> {
    co_await rt::sleepFor(ref.clock(), rt::Millis(500));
    co_return proxy_core::PackageInfo{QStringLiteral("青隼"), {}, QStringLiteral("2.0.0"), QStringLiteral("100")};
  }));
  auto* vm = open();
  ASSERT_TRUE(vm);
  // open() waits for the configuration only, so the package information is still half a second
  // away on the test clock.
  EXPECT_EQ(text(item("aboutVersion")), "版本：");
  container()
      .notifier(app::appInfoStateProvider)
      ->set(app::AppInfo{.appName = QStringLiteral("青隼 Beta"),
                         .version = QStringLiteral("1.9.0"),
                         .buildNumber = QStringLiteral("99")});
  testing_support::drainEvents();
  EXPECT_EQ(text(item("aboutAppName")), "青隼 Beta");
  EXPECT_EQ(text(item("aboutVersion")), "版本：V1.9.0 (99)");
  // 600 ms is more than the 500 ms delay, so the package information arrives and 2.0.0 (100) takes
  // the place of the fallback 1.9.0 (99).
  clock.advance(rt::Millis(600));
  testing_support::drainEvents();
  EXPECT_EQ(text(item("aboutVersion")), "版本：V2.0.0 (100)");
}

TEST_F(AboutScreenTest, WaitsWithASpinnerAndShowsAFailureInPlaceOfTheCards) {
  overrides.push_back(app::appConfigProvider.overrideWith([] { return std::make_shared<PendingConfig>(); }));
  // Uses load() because open() would wait for the loading to end, which here needs the clock to
  // move.
  load("AboutScreen");
  EXPECT_TRUE(shown(item("aboutSpinner")));
  EXPECT_FALSE(shown(item("aboutCards")));
  // The wait ends before the container goes (no frame left suspended).
  clock.advance(std::chrono::hours(1));
  testing_support::drainEvents();
}

TEST_F(AboutScreenTest, AFailedConfigurationReplacesTheCards) {
  overrides.push_back(app::appConfigProvider.overrideWith([] { return std::make_shared<FailingConfig>(); }));
  auto* vm = open();
  ASSERT_TRUE(vm);
  // A failure ends the loading state too, so open() returns, and the error's own text follows the
  // prefix.
  EXPECT_EQ(text(item("aboutError")), "加载失败: 配置不可用");
  EXPECT_FALSE(shown(item("aboutCards")));
  EXPECT_FALSE(shown(item("aboutSpinner")));
}
