#include <gtest/gtest.h>

#include <QQuickItem>

#include "app/features/common/web_address.h"
#include "app/features/common/web_view_view_model.h"
#include "support/qml/qml_screen_fixture.h"

namespace {

// The one gate every opened address passes (web page, browser, update
// download): as text, and as the URL a caller parsed and then opens.
TEST(WebAddress, OnlyHttpsOrLoopbackHttpOpens) {
  const std::pair<const char*, bool> cases[] = {
      {"https://example.com/invite?code=1", true},
      {"HTTPS://Example.com", true},
      {"https://dl.example.com/app.dmg", true},
      {"http://127.0.0.1:8080/agreement", true},
      {"http://127.0.0.2/", true},
      {"http://localhost/a", true},
      {"http://LocalHost:9000/a", true},
      {"http://[::1]:9000/", true},
      {"  https://example.com/a  ", true},
      {"http://example.com", false},
      {"http://192.168.1.1/", false},
      {"http://localhost.example.com/", false},
      {"http://127.0.0.1.example.com/", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"data:text/html,<b>x</b>", false},
      {"ftp://example.com/f", false},
      {"", false},
      {"example.com", false},
      {"//example.com/a", false},
      {"/relative/path", false},
      {"https://", false},
  };
  for (const auto& [address, allowed] : cases) {
    EXPECT_EQ(app::isAllowedWebAddress(QString::fromUtf8(address)), allowed) << address;
    const QUrl parsed(QString::fromUtf8(address).trimmed(), QUrl::StrictMode);
    EXPECT_EQ(app::isAllowedWebAddress(parsed), allowed) << "parsed: " << address;
  }
  // The parsed form opens exactly what it was given: blanks around it do not parse.
  EXPECT_FALSE(app::isAllowedWebAddress(QUrl(QStringLiteral(" https://example.com/"), QUrl::StrictMode)));
}

TEST(WebViewViewModel, SpinsUntilTheFirstPageFinished) {
  app::WebViewViewModel vm;
  vm.setUrl("https://example.com");
  EXPECT_TRUE(vm.valid());
  EXPECT_TRUE(vm.loading());
  vm.pageFinished();
  EXPECT_FALSE(vm.loading());
  // A later navigation inside the page finishing again changes nothing.
  vm.pageFinished();
  EXPECT_FALSE(vm.loading());
}

class WebViewScreenTest : public testing_support::QmlScreenFixture {};

TEST_F(WebViewScreenTest, ARefusedAddressSaysSoInsteadOfSpinning) {
  for (const char* url : {"", "file:///etc/passwd", "http://example.com"}) {
    load("WebViewScreen", {{"title", "用户协议"}, {"url", QString::fromLatin1(url)}});
    ASSERT_NE(root(), nullptr);
    EXPECT_EQ(text(item("appBarTitle")), "用户协议");
    EXPECT_TRUE(shown(item("webViewError"))) << url;
    EXPECT_EQ(text(item("webViewError")), "链接无效");
    EXPECT_FALSE(shown(item("webViewSpinner"))) << url;
    // The web engine was never asked for.
    EXPECT_FALSE(item("webPageLoader")->property("active").toBool());
  }
}

}  // namespace
