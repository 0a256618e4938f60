/*
 * Encodes values to CBOR and decodes them again, and checks that kind and content survive. The
 * other tests mark the borders of the codec: payloads that are broken or hold unsupported items
 * are refused when decoding, and values of unsupported kinds when encoding. Both directions answer
 * with either a value or an error text, so a test checks which one it got before it reads it, or
 * relies on a value known to encode.
 */
#include "embedding/standard_message_codec.h"

#include <gtest/gtest.h>

#include <QCborArray>
#include <QCborMap>
#include <limits>

namespace embedding {
namespace {

struct RoundTrip {
  const char* name;
  QCborValue value;
};

// Covers what flat values cannot: a map inside a map, text and integer keys side by side, an empty
// map inside two lists, and bytes that are not valid text.
QCborValue nested() {
  QCborMap inner;
  inner.insert(QStringLiteral("节点"), QCborArray{1, 2.5, QStringLiteral("香港")});
  inner.insert(7, QByteArray("\x00\xff", 2));
  QCborMap outer;
  outer.insert(QStringLiteral("list"), QCborArray{QCborValue(QCborValue::Null), true, QCborArray{QCborMap{}}});
  outer.insert(QStringLiteral("map"), inner);
  return outer;
}

TEST(StandardMessageCodecTest, ValuesKeepTheirKindAndContent) {
  const RoundTrip cases[] = {
      {"null", QCborValue(QCborValue::Null)},
      {"true", QCborValue(true)},
      {"false", QCborValue(false)},
      {"zero", QCborValue(0)},
      {"int64 max", QCborValue(std::numeric_limits<qint64>::max())},
      {"int64 min", QCborValue(std::numeric_limits<qint64>::min())},
      {"minus one", QCborValue(-1)},
      {"fraction", QCborValue(0.1)},
      {"whole double stays double", QCborValue(2.0)},
      {"huge double", QCborValue(-1.7976931348623157e308)},
      {"tiny double", QCborValue(5e-324)},
      {"infinity", QCborValue(std::numeric_limits<double>::infinity())},
      {"chinese text", QCborValue(QStringLiteral("青隼 网络加速 🚀"))},
      {"empty text", QCborValue(QString(""))},
      {"bytes with zeros", QCborValue(QByteArray("\x00\x01\x00\xfe", 4))},
      {"empty list", QCborValue(QCborArray{})},
      {"nested lists and maps", nested()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto bytes = StandardMessageCodec::encode(c.value);
    ASSERT_TRUE(bytes.has_value()) << bytes.error().toStdString();
    auto back = StandardMessageCodec::decode(*bytes);
    ASSERT_TRUE(back.has_value()) << back.error().toStdString();
    // Checked apart from the content so that a change of kind, such as 2.0 coming back as the
    // integer 2, is reported as such.
    EXPECT_EQ(back->type(), c.value.type());
    EXPECT_EQ(*back, c.value) << back->toDiagnosticNotation().toStdString();
  }
}

TEST(StandardMessageCodecTest, NotANumberSurvives) {
  // Not in the table above because NaN is not equal to itself as a double; kind and isnan are
  // checked instead.
  auto back = StandardMessageCodec::decode(*StandardMessageCodec::encode(QCborValue(std::nan(""))));
  ASSERT_TRUE(back.has_value());
  EXPECT_TRUE(back->isDouble());
  EXPECT_TRUE(std::isnan(back->toDouble()));
}

TEST(StandardMessageCodecTest, DecodedValueIsACopy) {
  QCborArray list{1, 2};
  auto bytes = *StandardMessageCodec::encode(list);
  // Changing the list after encoding must not reach the bytes, so decoding still gives two items
  // and not three.
  list.append(3);
  EXPECT_EQ(StandardMessageCodec::decode(bytes)->toArray().size(), 2);
}

TEST(StandardMessageCodecTest, MalformedPayloadsAreErrors) {
  // Some of these are broken CBOR: 8201 announces two items and holds one, and in 62c328 the byte
  // c3 needs a continuation byte that 28 is not. Others are well-formed but outside the codec,
  // like undefined and tags. The last one hides the tag under the key "a", so map values have to
  // be checked too.
  const struct {
    const char* name;
    QByteArray payload;
  } cases[] = {
      {"list cut short", QByteArray::fromHex("8201")},
      {"text cut short", QByteArray::fromHex("6461")},
      {"stray break", QByteArray::fromHex("ff")},
      {"reserved additional info", QByteArray::fromHex("1c")},
      {"bytes after the value", QByteArray::fromHex("0102")},
      {"invalid utf-8 text", QByteArray::fromHex("62c328")},
      {"undefined", QByteArray::fromHex("f7")},
      {"tagged date", QByteArray::fromHex("c11a514b67b0")},
      {"tag inside a map", QByteArray::fromHex("a16161c11a514b67b0")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto decoded = StandardMessageCodec::decode(c.payload);
    ASSERT_FALSE(decoded.has_value()) << decoded->toDiagnosticNotation().toStdString();
    EXPECT_FALSE(decoded.error().isEmpty());
  }
}

TEST(StandardMessageCodecTest, ValuesOutsideTheCodecAreRefused) {
  // The last value is a list whose first item is fine, so the check has to look at every item and
  // not only at the outer kind.
  const QCborValue cases[] = {
      QCborValue(),  // undefined
      QCborValue(QUrl(QStringLiteral("https://example.com"))),
      QCborValue(QCborArray{1, QCborValue(QCborSimpleType(99))}),
  };
  for (const auto& v : cases) {
    SCOPED_TRACE(v.toDiagnosticNotation().toStdString());
    EXPECT_FALSE(StandardMessageCodec::encode(v).has_value());
  }
}

TEST(StandardMessageCodecTest, EmptyMessageIsNull) {
  // Zero bytes are not a CBOR value, so this is a rule of the codec itself: an empty message
  // decodes to null and not to an error.
  auto decoded = StandardMessageCodec::decode(QByteArray());
  ASSERT_TRUE(decoded.has_value());
  EXPECT_TRUE(decoded->isNull());
}

}  // namespace
}  // namespace embedding
