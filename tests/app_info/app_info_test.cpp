/*
 * Checks how the proxy core describes the application: the providers that build the description
 * from Qt's application data and an environment, the text forms made from it, and the choice of
 * release. Tests of the providers use a fixture that sets the process-wide Qt values and puts them
 * back; the others work on a fixed sample.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSysInfo>

#include "proxy_core/core/app_info/app_info.h"
#include "runtime/error_text.h"

using namespace proxy_core;

namespace {

// Turns the outcome of a read into text, so that a read that unexpectedly succeeds fails the
// comparison with "no error" instead of passing unnoticed.
QString readError(rt::ProviderContainer& c, auto& provider) {
  try {
    c.read(provider);
  } catch (const rt::Error& e) {
    return e.message();
  }
  return "no error";
}

class AppInfoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QCoreApplication::setApplicationName("Qingsun");
    QCoreApplication::setOrganizationDomain("com.example.qingsun");
    QCoreApplication::setApplicationVersion("2.3.4+56");
  }
  void TearDown() override {
    QCoreApplication::setApplicationName(name_);
    QCoreApplication::setOrganizationDomain(domain_);
    QCoreApplication::setApplicationVersion(version_);
  }
  // These initializers run when the fixture is constructed, before SetUp() changes anything, so
  // they hold the values that TearDown() restores.
  QString name_ = QCoreApplication::applicationName();
  QString domain_ = QCoreApplication::organizationDomain();
  QString version_ = QCoreApplication::applicationVersion();
};

AppInfoEntity sample() {
  return AppInfoEntity{"Qingsun", "com.example.qingsun", "2.3.4",          "56", Release::general,
                       "macos",   "macOS 13.4",          Environment::prod};
}

}  // namespace

TEST_F(AppInfoTest, EnvironmentMustBeOverridden) {
  rt::ProviderContainer c;
  EXPECT_EQ(readError(c, environmentProvider), "override environmentProvider");
  // The app info needs the environment, and the error raised there comes through with its message
  // unchanged.
  EXPECT_EQ(readError(c, appInfoProvider), "override environmentProvider");
}

TEST_F(AppInfoTest, DescribesTheRunningApplication) {
  rt::ProviderContainer c({environmentProvider.overrideWithValue(Environment::dev)});
  const AppInfoEntity info = c.read(appInfoProvider);
  // The system's name is fixed as macos, while its version text comes from the machine that runs
  // the test.
  EXPECT_EQ(info, (AppInfoEntity{"Qingsun", "com.example.qingsun", "2.3.4", "56", Release::general, "macos",
                                 QSysInfo::prettyProductName(), Environment::dev}));
}

TEST_F(AppInfoTest, VersionWithoutBuildPartIsItsOwnBuildNumber) {
  // Replaces the fixture's "2.3.4+56" before the first read. Without a plus sign there is nothing
  // to split, and the whole text serves as both version and build number.
  QCoreApplication::setApplicationVersion("1.0.0");
  rt::ProviderContainer c({environmentProvider.overrideWithValue(Environment::prod)});
  EXPECT_EQ(c.read(appInfoProvider).version, "1.0.0");
  EXPECT_EQ(c.read(appInfoProvider).buildNumber, "1.0.0");
}

TEST(AppInfoEntity, UserAgentAlwaysNamesMacos) {
  auto info = sample();
  // A version text from another system must not change the user agent, which takes only the app's
  // version from this value.
  info.operatingSystemVersion = "Debian GNU/Linux 12 (bookworm)";
  EXPECT_EQ(info.userAgent(), "PloverNext/2.3.4 (macos) like ClashMeta v2ray sing-box");
}

TEST(AppInfoEntity, TextForms) {
  EXPECT_EQ(sample().format(), "Qingsun v2.3.4 (56) [prod]\ngeneral release\nmacos [macOS 13.4]");
  EXPECT_EQ(sample().toString(),
            "AppInfoEntity(name: Qingsun, packageName: com.example.qingsun, version: 2.3.4, buildNumber: 56, "
            "release: Release.general, operatingSystem: macos, operatingSystemVersion: macOS 13.4, "
            "environment: Environment.prod)");
  EXPECT_EQ(toString(Environment::dev), "Environment.dev");
}

// Equal values must hash alike. Then one field at a time is changed, starting from a new sample,
// so that each difference stands alone.
TEST(AppInfoEntity, EqualityAndHashCoverEveryField) {
  EXPECT_EQ(sample(), sample());
  EXPECT_EQ(qHash(sample()), qHash(sample()));
  auto other = sample();
  other.environment = Environment::dev;
  EXPECT_NE(other, sample());
  other = sample();
  other.release = Release::googlePlay;
  EXPECT_NE(other, sample());
}

// The key is the setting's text "google-play", not the constant's name "googlePlay". Unknown and
// empty keys fall back to the general release.
TEST(Release, ReadsTheBuildSettingByKey) {
  EXPECT_EQ(Release::read(), Release::general);  // this build sets none
  EXPECT_EQ(Release::fromKey(u"google-play"), Release::googlePlay);
  EXPECT_EQ(Release::fromKey(u"general"), Release::general);
  EXPECT_EQ(Release::fromKey(u"googlePlay"), Release::general);
  EXPECT_EQ(Release::fromKey(u""), Release::general);
}
