/*
 * Opens the tutorial page inside the whole app while the server is forced to answer without a
 * usable address, and checks which error text appears. Each case pairs one forced answer with its
 * text, and its name becomes the end of the test's name.
 */
#include <QJsonObject>

#include "support/qml/app_view_fixture.h"

namespace {

struct NoAddress {
  const char* name;
  QJsonObject force;  // what /api/app_config answers
  const char* error;
};

class TutorialScreen : public testing_support::AppViewFixture, public ::testing::WithParamInterface<NoAddress> {};

}  // namespace

// The page says why it shows nothing, and stops waiting.
TEST_P(TutorialScreen, WithoutAUsableAddressSaysWhy) {
  signedInAsGuest();
  // Forced before the app is shown, so the answer is in place whenever the app first asks for it.
  ASSERT_TRUE(server().force(GetParam().force));
  onboarded();
  showApp();
  ASSERT_TRUE(waitForLocation(QStringLiteral("/home"))) << location().toStdString();
  router().push(QStringLiteral("/tutorial"));
  ASSERT_TRUE(waitForLocation(QStringLiteral("/tutorial")));
  ASSERT_NE(waitForItem(QStringLiteral("tutorialError")), nullptr);
  EXPECT_EQ(textOf(QStringLiteral("tutorialError")), QString::fromUtf8(GetParam().error));
  // Looked up only after the error item exists, since a spinner may rightly show while the answer
  // is pending.
  EXPECT_EQ(find(QStringLiteral("tutorialSpinner")), nullptr);
}

// The first answer succeeds but carries a file: address, which is refused as invalid. The second
// fails with code 500, so there is no address, and the page shows its own text instead of the
// server's "忙".
INSTANTIATE_TEST_SUITE_P(Addresses, TutorialScreen,
                         ::testing::Values(NoAddress{"RefusedByTheWebGate",
                                                     {{"path", "/api/app_config"},
                                                      {"code", 0},
                                                      {"data", QJsonObject{{"tutorial_url", "file:///etc/passwd"}}}},
                                                     "链接无效"},
                                           NoAddress{"NoConfiguration",
                                                     {{"path", "/api/app_config"}, {"code", 500}, {"msg", "忙"}},
                                                     "教程链接为空"}),
                         [](const auto& info) { return std::string(info.param.name); });
