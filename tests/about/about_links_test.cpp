/*
 * Checks the text rules behind the about page: how the version line is put together, which address
 * the official site entry opens and which addresses a legal page accepts. Both address functions
 * can answer with nothing, so the tests look at that before they read a value.
 */
#include <gtest/gtest.h>

#include "app/features/about/about_links.h"

TEST(AboutLinksTest, VersionText) {
  EXPECT_EQ(app::aboutVersionText(QStringLiteral("1.2.3"), QStringLiteral("45")), "V1.2.3 (45)");
  EXPECT_EQ(app::aboutVersionText({}, {}), "V ()");
}

TEST(AboutLinksTest, TheOfficialSiteGetsHttpsUnlessItStartsWithHttp) {
  struct Case {
    const char* address;
    const char* opened;  // nullptr: nothing opens
  } cases[] = {
      {"www.qingsun.example", "https://www.qingsun.example"},
      {"  qingsun.example/download ", "https://qingsun.example/download"},
      {"https://qingsun.example", "https://qingsun.example"},
      {"HTTPS://qingsun.example", "https://qingsun.example"},
      {"http://127.0.0.1:8080/pages/official", "http://127.0.0.1:8080/pages/official"},
      // Plain http elsewhere, other schemes and junk never reach the browser.
      {"http://qingsun.example", nullptr},
      {"httpqingsun.example", nullptr},
      {"javascript:alert(1)", nullptr},
      // Another scheme becomes part of an https address, never a local file.
      {"file:///etc/passwd", "https://file///etc/passwd"},
      {"", nullptr},
      {"   ", nullptr},
      {"exa mple.com", nullptr},
  };
  for (const auto& c : cases) {
    const auto url = app::officialSiteUrl(QString::fromUtf8(c.address));
    if (!c.opened) {
      EXPECT_FALSE(url) << c.address << " opened " << (url ? url->toString().toStdString() : "");
      continue;
    }
    // Ends the test here, since the next line dereferences the result.
    ASSERT_TRUE(url) << c.address;
    EXPECT_EQ(url->toString(), QString::fromUtf8(c.opened)) << c.address;
  }
}

TEST(AboutLinksTest, LegalPagesNeedAnAddressTheWebPageAccepts) {
  EXPECT_EQ(app::legalPageAddress(QStringLiteral("  https://qingsun.example/agreement ")),
            QStringLiteral("https://qingsun.example/agreement"));
  EXPECT_EQ(app::legalPageAddress(QStringLiteral("http://127.0.0.1:9/pages/privacy")),
            QStringLiteral("http://127.0.0.1:9/pages/privacy"));
  // Unlike the official site, a bare "agreement" gets no https prefix and is refused.
  for (const char* refused : {"", "  ", "file:///etc/passwd", "http://qingsun.example/agreement", "agreement"})
    EXPECT_FALSE(app::legalPageAddress(QString::fromUtf8(refused))) << refused;
}
