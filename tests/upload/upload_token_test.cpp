#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/core/upload/qiniu_uploader.h"
#include "runtime/clock.h"
#include "support/fake_clock.h"

using app::QiniuUploader;

namespace {

QByteArray policyOf(const QString& token) {
  return QByteArray::fromBase64(token.section(u':', 2).toLatin1(), QByteArray::Base64UrlEncoding);
}

class UploadToken : public ::testing::Test {
 protected:
  void SetUp() override { rt::Clock::setInstance(&clock); }
  void TearDown() override { rt::Clock::setInstance(nullptr); }
  testing_support::FakeClock clock;
};

}  // namespace

TEST_F(UploadToken, GoldenValueForAFixedClock) {
  // The deadline is the moment plus 3600 s, in whole seconds rounded down.
  clock.setEpochMillis(1'700'000'000'999);
  const auto token =
      QiniuUploader::_genUploadToken(QStringLiteral("AK-test"), QStringLiteral("B"), QStringLiteral("feedback/1_a.png"),
                                     QStringLiteral("SK-test-secret"));
  ASSERT_TRUE(token.has_value());
  // Signed by the stand-in storage service's own token code for the same inputs.
  EXPECT_EQ(*token, QStringLiteral("AK-test:WJtS8XO5CCITYP5TsolSScw5mLI=:"
                                   "eyJzY29wZSI6IkI6ZmVlZGJhY2svMV9hLnBuZyIsImRlYWRsaW5lIjoxNzAwMDAzNjAwfQ=="));
  EXPECT_EQ(policyOf(*token), QByteArray(R"({"scope":"B:feedback/1_a.png","deadline":1700003600})"));
}

TEST_F(UploadToken, PolicyEscapesTheKeyAsJson) {
  const auto token = QiniuUploader::_genUploadToken(QStringLiteral("a"), QStringLiteral("b"),
                                                    QStringLiteral(R"(x"y\反馈.png)"), QStringLiteral("s"));
  ASSERT_TRUE(token.has_value());
  const auto policy = nlohmann::json::parse(policyOf(*token).toStdString());
  EXPECT_EQ(policy["scope"], "b:x\"y\\反馈.png");
}

TEST(HmacSha1, KnownVector) {
  EXPECT_EQ(
      QiniuUploader::_hmacSha1(QStringLiteral("The quick brown fox jumps over the lazy dog"), QStringLiteral("key"))
          .toHex(),
      QByteArray("de7c9b85b8b78aa6bc8a7a36f70a90701c9db4d9"));
  EXPECT_EQ(QiniuUploader::_hmacSha1(QString(), QString()).size(), 20);
}
