/*
 * Sends oversized, deeply nested and truncated messages through the codecs and expects a short
 * error instead of a crash or a huge allocation. Two helpers build the nesting, one as raw bytes
 * for decoding and one as values for encoding. The limit is 64 levels in both directions.
 */
#include <gtest/gtest.h>

#include <QCborArray>
#include <QCborMap>

#include "embedding/standard_message_codec.h"
#include "embedding/standard_method_codec.h"

namespace embedding {
namespace {

// `depth` one-element lists (0x81) or one-entry maps (0xa1 with key 0)
// around a null.
QByteArray nestedCbor(int depth, bool maps = false) {
  QByteArray out;
  // Each level only needs its opening bytes, as the item count is in the head: depth 2 gives 81 81
  // f6, which is [[null]], or a1 00 a1 00 f6 for maps.
  for (int i = 0; i < depth; ++i) out += maps ? QByteArray::fromHex("a100") : QByteArray::fromHex("81");
  return out + QByteArray::fromHex("f6");
}

QCborValue nestedValue(int depth) {
  QCborValue v(QCborValue::Null);
  for (int i = 0; i < depth; ++i) v = QCborArray{v};
  return v;
}

TEST(HostileMessages, DecodingAnswersEachHostileMessageWithItsError) {
  // The depth rule has its own error at 65 levels, while a million levels are reported as
  // malformed. In the last case chopped(1) removes the inner null so that a tagged number takes
  // its place; the error then starts with the position in the outer list.
  const struct {
    const char* label;
    QByteArray message;
    const char* error;  // how it begins; none means it decodes
  } cases[] = {
      {"lists at the limit", nestedCbor(64), nullptr},
      {"maps at the limit", nestedCbor(64, true), nullptr},
      {"lists past the limit", nestedCbor(65), "message nested too deeply"},
      {"maps past the limit", nestedCbor(65, true), "message nested too deeply"},
      {"a million lists", nestedCbor(1'000'000), "malformed CBOR"},
      {"left open", QByteArray(100'000, '\x81'), "malformed CBOR"},
      // Lengths far beyond the message: no allocation of that size.
      {"a list of 2^64-1 items", QByteArray::fromHex("9bffffffffffffffff"), "malformed CBOR"},
      {"a text of 2^63 bytes", QByteArray::fromHex("7b8000000000000000"), "malformed CBOR"},
      {"bytes of 4 GB", QByteArray::fromHex("5affffffff00"), "malformed CBOR"},
      {"an indefinite list never closed", QByteArray::fromHex("9f01"), "malformed CBOR"},
      {"a tag deep inside", nestedCbor(10).chopped(1) + QByteArray::fromHex("c11a514b67b0"), "[0]: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const auto decoded = StandardMessageCodec::decode(c.message);
    if (!c.error) {
      EXPECT_TRUE(decoded.has_value()) << decoded.error().toStdString();
      continue;
    }
    ASSERT_FALSE(decoded.has_value());
    EXPECT_TRUE(decoded.error().startsWith(QLatin1String(c.error))) << decoded.error().left(300).toStdString();
    // The error must not grow with the message, which is up to a million bytes long here.
    EXPECT_LT(decoded.error().size(), 300);
  }
}

TEST(HostileMessages, ValuesBuiltTooDeepAreNeverSent) {
  EXPECT_TRUE(StandardMessageCodec::encode(nestedValue(64)).has_value());
  const auto deep = StandardMessageCodec::encode(nestedValue(1'000));
  ASSERT_FALSE(deep.has_value());
  EXPECT_EQ(deep.error(), QStringLiteral("value nested too deeply"));
  // Compares only the last 17 characters, the length of the phrase, so any text before it is left
  // open.
  EXPECT_EQ(StandardMessageCodec::unsupportedReason(nestedValue(66)).right(17), QStringLiteral("nested too deeply"));
  // An answer that cannot be carried becomes an error answer, not a crash.
  const auto reply =
      StandardMethodCodec::decodeResult(StandardMethodCodec::encodeResult(MethodResult::success(nestedValue(1'000))));
  // The reply itself must be readable; the failure is carried inside it as an error result.
  ASSERT_TRUE(reply.has_value());
  EXPECT_TRUE(reply->isError());
}

TEST(HostileMessages, MalformedCallsEchoOnlyAPrefix) {
  // Valid to encode, but a list with one long text is not a method call, so the decoder has to
  // quote it in its error and must cut it short.
  const QCborArray huge{QString(100'000, QLatin1Char('x'))};
  const auto call = StandardMethodCodec::decodeMethodCall(*StandardMessageCodec::encode(huge));
  ASSERT_FALSE(call.has_value());
  EXPECT_TRUE(call.error().startsWith(QStringLiteral("not a method call: [\"xxx")))
      << call.error().left(100).toStdString();
  EXPECT_LT(call.error().size(), 250);
  // The same for answers: a list of two items starting with 7 is no result, and the long text sits
  // one level deeper.
  const auto answer = StandardMethodCodec::decodeResult(*StandardMessageCodec::encode(QCborArray{7, huge}));
  ASSERT_FALSE(answer.has_value());
  EXPECT_LT(answer.error().size(), 250);
}

}  // namespace
}  // namespace embedding
