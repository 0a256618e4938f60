/*
 * Decrypts known cipher texts and checks that input it cannot use ends in rt::Error instead of a
 * damaged text.
 */
#include <gtest/gtest.h>

#include "app/core/network/crypto_util.h"
#include "network/test_cipher.h"
#include "runtime/error_text.h"

using app::CryptoUtil;

namespace {
const QString kSecret = QStringLiteral("abcd1234efgh5678");
}

TEST(CryptoUtil, DecryptsWhatTheServerEncrypted) {
  // Produced by the stand-in server's own cipher for this secret.
  const CryptoUtil crypto(kSecret, kSecret);
  EXPECT_EQ(crypto.decrypt(QStringLiteral("/KhCXwgc95QgPwHQlCha8g==")), QStringLiteral(R"([1,2,{"a":"b"}])"));
  EXPECT_EQ(crypto.decrypt(QStringLiteral("y4rlUjbJwSz++NPwQhnfLg==")), QStringLiteral("你好 plain"));
}

TEST(CryptoUtil, RefusesWhatItCannotDecrypt) {
  const CryptoUtil crypto(kSecret, kSecret);
  // Each case gets one stage further: base64 decoding, block length, padding and the UTF-8 check.
  // "AAAA" decodes to three bytes, which is less than one cipher block.
  const struct {
    const char* name;
    QString input;
  } cases[] = {
      {"not base64", QStringLiteral("not*base64!")},
      {"not whole blocks", QStringLiteral("AAAA")},
      {"wrong key gives bad padding", network_test::encryptForTest("hello", QStringLiteral("zzzz1234efgh5678"))},
      {"plain text not UTF-8", network_test::encryptForTest(QByteArray("\xff\xfe\x80 x", 5), kSecret)},
  };
  for (const auto& c : cases) EXPECT_THROW(crypto.decrypt(c.input), rt::Error) << c.name;
  // The input is valid base64 for one 16-byte block, so its form is not the reason for the error.
  // The constructor is inside the check too, so it does not matter which call rejects the
  // five-character secret.
  EXPECT_THROW(
      CryptoUtil(QStringLiteral("short"), QStringLiteral("short")).decrypt(QStringLiteral("AAAAAAAAAAAAAAAAAAAAAA==")),
      rt::Error);
}
