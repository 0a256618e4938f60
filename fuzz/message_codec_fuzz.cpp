// The method channels' CBOR codec, as a misbehaving plug-in would answer.
// What decodes must encode again, and encode the same the second time.
#include "embedding/standard_message_codec.h"
#include "embedding/standard_method_codec.h"
#include "fuzz/driver/fuzz_target.h"

namespace fuzz {

namespace {

std::uint64_t run(const std::string& input) {
  using embedding::StandardMessageCodec;
  using embedding::StandardMethodCodec;
  const QByteArray message = QByteArray::fromStdString(input);
  std::uint64_t result = 0;
  // A failed decode comes back as an error value, not an exception, and its message becomes the
  // outcome.
  const auto decoded = StandardMessageCodec::decode(message);
  if (decoded) {
    const auto once = StandardMessageCodec::encode(*decoded);
    if (!once) fail("a decoded value does not encode: " + once.error().toStdString());
    const auto back = StandardMessageCodec::decode(*once);
    if (!back) fail("an encoded value does not decode: " + back.error().toStdString());
    const auto twice = StandardMessageCodec::encode(*back);
    // Compares the two encodings, not the encoding with the input, since different inputs may
    // decode to one value. Comparing bytes also copes with NaN, which is not equal to itself.
    if (!twice || *twice != *once) fail("a value changed on its way through the codec");
    // Only the type counts, so different values of one type do not each join the pool.
    result = outcome("value " + std::to_string(static_cast<int>(decoded->type())));
  } else {
    result = errorOutcome(decoded.error().toStdString());
  }
  // The same bytes are also tried as a call and as a reply; a failed decode here leaves the result
  // as it is.
  if (const auto call = StandardMethodCodec::decodeMethodCall(message)) result ^= outcome("call");
  if (const auto answer = StandardMethodCodec::decodeResult(message)) {
    (void)answer->toString();
    result ^= outcome(answer->isError() ? "error answer" : "answer");
  }
  return result;
}

}  // namespace

// The literal before "abc" is split off because a hex escape swallows the hex digits that follow
// it, and a, b and c are such digits.
Target target() {
  return {"message_codec",
          {"\x82", "\x84", "\xa1", "\xf6", "\xf5", "\xfb", "\x1b\xff\xff\xff\xff\xff\xff\xff\xff", "\x3b", "\x9f",
           "\xbf", "\xff", "\x7f", "\x5f", "\xc1",
           "\x63"
           "abc",
           "\x66"
           "method",
           "\x00", "\x01"},
          {{"\x81", ""}, {"\xa1\x00", ""}, {"\x9f", "\xff"}, {"\xbf\x00", "\xff"}},
          run};
}

}  // namespace fuzz
