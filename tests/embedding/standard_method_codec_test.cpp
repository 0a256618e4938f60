/*
 * Checks that the message of an error answer stays null, empty or filled as it passes through the
 * codec. Hand-built CBOR is decoded first, and what encodeResult writes is then decoded again, so
 * the second round tests the encoder too.
 */
#include "embedding/standard_method_codec.h"

#include <gtest/gtest.h>

#include "embedding/method_result.h"

namespace embedding {
namespace {

// An error answer [1, "code", <message>, null] with the message's CBOR bytes
// as given.
QByteArray errorAnswer(const QByteArray& message) {
  // 84 opens an array of four and 64 a text of four bytes, so the literal "code" has to stay four
  // characters long.
  return QByteArray::fromHex("84") + QByteArray::fromHex("01") + QByteArray::fromHex("64") + "code" + message +
         QByteArray::fromHex("f6");
}

TEST(StandardMethodCodecTest, AnErrorMessageKeepsItsKindThroughTwoRoundTrips) {
  struct Case {
    const char* name;
    QByteArray message;  // CBOR of the message slot
    bool null;
    QString text;
  };
  const Case cases[] = {
      {"null", QByteArray::fromHex("f6"), true, QString()},
      {"empty text", QByteArray::fromHex("60"), false, QString()},
      {"empty text, indefinite length", QByteArray::fromHex("7fff"), false, QString()},
      {"text", QByteArray::fromHex("62") + "no", false, QStringLiteral("no")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QByteArray wire = errorAnswer(c.message);
    for (int round = 0; round < 2; ++round) {
      const auto decoded = StandardMethodCodec::decodeResult(wire);
      ASSERT_TRUE(decoded.has_value()) << decoded.error().toStdString();
      ASSERT_TRUE(decoded->isError());
      const auto error = decoded->errorInfo();
      EXPECT_EQ(error.code, QStringLiteral("code"));
      // QString treats null and empty as equal, so the text comparison below cannot tell f6 from
      // 60; isNull() does.
      EXPECT_EQ(error.message.isNull(), c.null) << "round " << round;
      EXPECT_EQ(error.message, c.text);
      wire = StandardMethodCodec::encodeResult(*decoded);
    }
  }
}

}  // namespace
}  // namespace embedding
