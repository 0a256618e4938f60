// The local database's column codecs, as a damaged or edited database file
// would hand them values. Every date-time that reads writes again.
#include <cstring>

#include "fuzz/driver/fuzz_target.h"
#include "proxy_core/core/database/codecs/column_codecs.h"
#include "proxy_core/core/database/codecs/text_forms.h"
#include "proxy_core/core/database/tables/profile_entry.h"
#include "runtime/error_text.h"

namespace fuzz {

namespace {

namespace codec = proxy_core::column_codecs;
using proxy_core::SqlValue;

// Runs during static initialization, before main(), so that local times do not depend on the
// machine's own zone. The variable exists for this side effect.
const bool kShanghai = [] {
  qputenv("TZ", "Asia/Shanghai");
  tzset();
  return true;
}();

template <class T>
T bitsOf(const std::string& s) {
  // Missing bytes stay zero and surplus bytes are ignored, so input of any length gives a value.
  // memcpy avoids the alignment and aliasing rules that a pointer cast would break.
  T v{};
  std::memcpy(&v, s.data(), std::min(sizeof v, s.size()));
  return v;
}

// Rejecting the text is a normal outcome. Once it has been read, though, it must be written and
// read again without an error.
std::uint64_t dateTime(const std::string& text) {
  QDateTime once;
  try {
    once = codec::decodeDateTime(QString::fromUtf8(text));
  } catch (...) {
    return currentErrorOutcome();
  }
  QString stored;
  try {
    stored = codec::encodeDateTime(once);
  } catch (const rt::Error& e) {
    fail("a date-time that reads does not write: " + text + " -> " + e.message().toStdString());
  }
  QDateTime twice;
  try {
    twice = codec::decodeDateTime(stored);
  } catch (const rt::Error& e) {
    fail("a written date-time does not read: " + stored.toStdString() + ": " + e.message().toStdString());
  }
  // The stored text is compared with its own second encoding, not with the input, because several
  // spellings may name the same instant.
  if (twice.toMSecsSinceEpoch() != once.toMSecsSinceEpoch() || codec::encodeDateTime(twice) != stored)
    fail("a date-time changed on its way through the database: " + stored.toStdString());
  (void)proxy_core::text_forms::dateTime(once);
  // The time spec is part of the outcome, so UTC, local and offset results count as different
  // finds.
  return outcome("date-time " + std::to_string(once.timeSpec()));
}

// A row of thirteen columns, each chosen by a byte: null, integer, real or text.
std::uint64_t row(const std::string& input) {
  proxy_core::SqlRow values;
  std::size_t at = 0;
  for (int column = 0; column < 13; ++column) {
    // An exhausted input gives kind 0, so the remaining columns become null.
    const unsigned char kind = at < input.size() ? static_cast<unsigned char>(input[at++]) : 0;
    const std::string rest = at < input.size() ? input.substr(at, 8) : std::string();
    switch (kind % 4) {
      case 0:
        values.emplace_back(std::monostate{});
        break;
      case 1:
        values.emplace_back(bitsOf<std::int64_t>(rest));
        // This may step past the end of a short input; the checks at the top of the loop allow for
        // that.
        at += 8;
        break;
      case 2:
        values.emplace_back(bitsOf<double>(rest));
        at += 8;
        break;
      default: {
        // Text runs up to a zero byte or the end of the input. With the bytes 3, 'a', 'b', 0 the
        // column is "ab" and the next kind is read at index 4. This branch needs a kind byte that
        // was really read, so at is not beyond the end here.
        const std::size_t end = std::min(input.find('\0', at), input.size());
        values.emplace_back(QString::fromUtf8(input.substr(at, end - at)));
        at = end + 1;
      }
    }
  }
  try {
    const auto entry = proxy_core::ProfileEntry::fromRow(values);
    (void)entry.toString();
    (void)entry.toJson().dump();
    return outcome("row");
  } catch (...) {
    return currentErrorOutcome();
  }
}

std::uint64_t run(const std::string& input) {
  const unsigned char mode = input.empty() ? 0 : static_cast<unsigned char>(input[0]);
  const std::string rest = input.size() > 1 ? input.substr(1) : std::string();
  // The first byte picks the codec: date-time, integer from a real, duration, or a whole row.
  switch (mode % 4) {
    case 0:
      return dateTime(rest);
    case 1:
      try {
        return outcome("int " + std::to_string(codec::requireInt(SqlValue(bitsOf<double>(rest))) < 0));
      } catch (...) {
        return currentErrorOutcome();
      }
    case 2: {
      const auto seconds = bitsOf<std::int64_t>(rest);
      (void)proxy_core::text_forms::duration(std::chrono::milliseconds(seconds));
      try {
        const auto d = codec::decodeDuration(seconds);
        // A count that decodes must encode to exactly the same number. The handler below takes
        // rt::Error alone, so another exception type escapes and counts as a finding.
        if (codec::encodeDuration(d) != seconds) fail("a duration changed on its way through the database");
        (void)proxy_core::text_forms::duration(d);
        return outcome("duration");
      } catch (const rt::Error&) {
        return currentErrorOutcome();
      }
    }
    default:
      return row(rest);
  }
}

}  // namespace

// The texts sit on edges of the range: 10000-01-01T07:59:59.999 +08:00 is the same instant as
// 9999-12-31T23:59:59.999Z, and 1969-12-31T23:59:59.999Z is one millisecond before the epoch.
Target target() {
  return {"column_codecs",
          {"2024-05-01T10:20:30.000Z", "2024-05-01T10:20:30.123456 +08:00", "1970-01-01T00:00:00Z",
           "9999-12-31T23:59:59.999Z", "10000-01-01T07:59:59.999 +08:00", " +08:00", "+0800", "-03", "Z", "T", ":60",
           ".999999999", "1969-12-31T23:59:59.999Z", "1901-12-13T20:45:52Z"},
          {},
          run};
}

}  // namespace fuzz
