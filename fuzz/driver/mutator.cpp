/*
 * Makes new fuzz inputs by stacking small random edits on an earlier input. mutate() works on a
 * copy, sends it through once() one to four times and then cuts it to the length limit; once()
 * picks one of ten kinds of edit and leaves the wrapping in brackets to nest(). The choices all
 * draw from the one generator the mutator holds, so adding, dropping or moving a draw changes what
 * a given seed produces from there on.
 */
#include "fuzz/driver/mutator.h"

#include <array>

namespace fuzz {

namespace {

// Keep the size in step with the list: too small a number does not compile, and too large a one
// pads the array with zero bytes, which would then be picked more often than the rest.
constexpr std::array<char, 24> kBytes{'\0', '\xff', '\x80', '[', ']', '{', '}', '"', '\\', ':', ',', '=',
                                      ';',  '#',    '\n',   '/', '+', '-', '.', 'e', '0',  '9', '%', '\x81'};

// Numbers at the edges of what integers, doubles and dates can hold.
const std::vector<std::string>& commonTokens() {
  static const std::vector<std::string> tokens{"0",
                                               "-1",
                                               "1e999",
                                               "-1e999",
                                               "1e30",
                                               "NaN",
                                               "Infinity",
                                               "9223372036854775807",
                                               "9223372036854775808",
                                               "-9223372036854775808",
                                               "-9223372036854775809",
                                               "18446744073709551616",
                                               "4294967296",
                                               "2147483648",
                                               "253402300799",
                                               "253402300800",
                                               "-62135596800",
                                               "92233720368",
                                               "8640000000000",
                                               "null",
                                               "true",
                                               "\"\"",
                                               "\\u0000",
                                               "\\ud800",
                                               "+74:28",
                                               "+18:00",
                                               "-18:01",
                                               "+0:53:28",
                                               "123456789-01-01",
                                               "1800-01-01T00:00:00Z",
                                               "\xf0\x9f\x98\x80",
                                               "\xe8\x8a\x82\xe7\x82\xb9"};
  return tokens;
}

}  // namespace

std::string Mutator::mutate(const std::string& input, const std::vector<std::string>& pool) {
  std::string s = input;
  const std::size_t steps = 1 + below(4);
  for (std::size_t i = 0; i < steps; ++i) once(s, pool);
  // The limit is applied only after the last edit, so the string can be far longer in between: a
  // one-byte pair nested 100'000 deep adds 200'000 bytes. The cut takes the end, and so the
  // closing texts go first.
  if (s.size() > maxLength_) s.resize(maxLength_);
  return s;
}

void Mutator::once(std::string& s, const std::vector<std::string>& pool) {
  // The + 1 makes the end of the string a valid place, which also lets an empty string take an
  // insert. The size is read anew at each call.
  const auto at = [&] { return below(s.size() + 1); };
  // Draws 0 to 8 have their own case and 9 falls to the default. Edits that need existing bytes do
  // nothing on an empty string, so a step may change nothing.
  switch (below(10)) {
    case 0:  // flip a bit
      // The shift is 0 to 7, so exactly one bit of the byte flips and the byte is sure to change.
      if (!s.empty()) s[below(s.size())] ^= static_cast<char>(1u << below(8));
      break;
    case 1:  // a byte that means something to a parser
      if (!s.empty()) s[below(s.size())] = kBytes[below(kBytes.size())];
      break;
    case 2: {  // random bytes
      const std::size_t n = 1 + below(8);
      std::string bytes;
      for (std::size_t i = 0; i < n; ++i) bytes += static_cast<char>(rng_());
      s.insert(at(), bytes);
      break;
    }
    case 3:  // cut a range
      if (!s.empty()) {
        const std::size_t from = below(s.size());
        // Since from is below the size, at least one byte is left to cut. With 10 bytes and from
        // 7, below(3) gives 0 to 2 and one to three bytes go.
        s.erase(from, 1 + below(std::min<std::size_t>(s.size() - from, 64)));
      }
      break;
    case 4:  // repeat a range
      if (!s.empty()) {
        const std::size_t from = below(s.size());
        const std::string part = s.substr(from, 1 + below(std::min<std::size_t>(s.size() - from, 64)));
        const std::size_t times = 1 + below(4);
        std::string run;
        for (std::size_t i = 0; i < times; ++i) run += part;
        // Up to four copies of at most 64 bytes go in at a place drawn afresh, not necessarily
        // beside the original.
        s.insert(at(), run);
      }
      break;
    case 5:  // splice with another input of the pool
      if (!pool.empty()) {
        const std::string& other = pool[below(pool.size())];
        // Joins a head of this input to a tail of the other, and either may be empty: "abcd" cut
        // at 2 and "wxyz" taken from 3 give "abz".
        s = s.substr(0, at()) + other.substr(below(other.size() + 1));
      }
      break;
    case 6: {  // a token of the target or a number at an edge
      const auto& own = target_.dictionary;
      const auto& common = commonTokens();
      // One draw covers both lists laid end to end, so each token has about the same chance. With
      // 16 tokens of the target's own, pick 20 is common[4], "1e30".
      const std::size_t pick = below(own.size() + common.size());
      s.insert(at(), pick < own.size() ? own[pick] : common[pick - own.size()]);
      break;
    }
    case 7:
      nest(s);
      break;
    case 8:  // cut the end
      s.resize(below(s.size() + 1));
      break;
    default:  // swap two bytes
      if (s.size() > 1) std::swap(s[below(s.size())], s[below(s.size())]);
      break;
  }
}

// Wraps a part of the input in nestings around the limit and far beyond.
void Mutator::nest(std::string& s) {
  // below(0) answers 0, so without this return the next draw would index an empty list.
  if (target_.nesting.empty()) return;
  static constexpr std::array<std::size_t, 9> kDepths{2, 10, 63, 64, 65, 66, 200, 5'000, 100'000};
  const auto& [open, close] = target_.nesting[below(target_.nesting.size())];
  const std::size_t depth = kDepths[below(kDepths.size())];
  const std::size_t from = below(s.size() + 1);
  // The wrapped part may be empty or reach the end. For "abcd" with from 1, length 2, depth 2 and
  // the pair "[" and "]", the result is "a[[bc]]d".
  const std::size_t length = below(s.size() - from + 1);
  std::string out = s.substr(0, from);
  out.reserve(s.size() + depth * (open.size() + close.size()));
  for (std::size_t i = 0; i < depth; ++i) out += open;
  out += s.substr(from, length);
  // One draw in four is 0 and skips the closing texts.
  if (below(4) != 0)  // now and then left open
    for (std::size_t i = 0; i < depth; ++i) out += close;
  out += s.substr(from + length);
  s = std::move(out);
}

}  // namespace fuzz
