/*
 * Reads JSON text into a value tree, gives typed access to the tree and writes it back as text.
 * Parsing is recursive descent: one cursor moves over a borrowed view, and each reader starts on
 * the first character of its item and stops just past the last. A stack of member names and
 * indexes follows the descent so that an error can say where it happened, and the first error ends
 * parsing with an exception. Objects are kept as ordered lists of pairs, so lookups scan them and
 * output follows insertion order.
 */
#include "base/json_value.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <unordered_set>

#include "base/text_escape.h"

namespace engine {

namespace {

// Holds a view of the text, not a copy, so the text must stay alive until run() returns. The
// cursor is not reset, so one instance reads one document.
class json_parser {
 public:
  explicit json_parser(std::string_view t) : t_(t) {}

  json_value run() {
    skip_ws();
    json_value v = value(0);
    skip_ws();
    if (p_ != t_.size()) fail("unexpected text after the document");
    return v;
  }

 private:
  // One step of the path to the value being read: a member name or an index.
  struct step {
    std::string_view key;  // the member name, alive while its value is read
    std::size_t index = 0;
    bool is_index = false;
  };

  // Joins the steps into one text: member "a", index 2 and member "b" give a[2].b. At the top
  // level the stack is empty and so is the result.
  std::string path() const {
    std::string out;
    for (const auto& s : path_) {
      if (s.is_index) {
        out += "[" + std::to_string(s.index) + "]";
      } else {
        if (!out.empty()) out += '.';
        out += escaped_prefix(s.key, 64);
      }
    }
    // Deep paths keep their two ends.
    constexpr std::size_t kHead = 60, kTail = 80;
    // Only paths above 150 bytes are cut, so that cutting pays: 151 bytes become 60, a three-byte
    // ellipsis and 80, which is 143.
    if (out.size() > kHead + kTail + 10) out = out.substr(0, kHead) + "…" + out.substr(out.size() - kTail);
    return out;
  }

  // The error names the member path (when inside one), line and column.
  [[noreturn]] void fail(const std::string& why) const {
    std::size_t line = 1, col = 1;
    for (std::size_t i = 0; i < p_ && i < t_.size(); ++i) {
      if (t_[i] == '\n') {
        ++line;
        col = 1;
      } else {
        ++col;
      }
    }
    std::string where = "line " + std::to_string(line) + ", column " + std::to_string(col);
    std::string at = path();
    throw json_error(at.empty() ? where + ": " + why : at + ": " + why + " (" + where + ")");
  }

  void skip_ws() {
    while (p_ < t_.size() && (t_[p_] == ' ' || t_[p_] == '\t' || t_[p_] == '\n' || t_[p_] == '\r')) ++p_;
  }

  json_value value(int depth) {
    // Bounds the recursion through object() and array(), so deep input ends in an error before it
    // can exhaust the stack. The document is depth 0: a value inside 200 containers is read, one
    // inside 201 is refused.
    if (depth > 200) fail("nesting too deep");
    if (p_ >= t_.size()) fail("unexpected end of text");
    char c = t_[p_];
    if (c == '{') return object(depth);
    if (c == '[') return array(depth);
    if (c == '"') return json_value(string());
    if (c == '-' || (c >= '0' && c <= '9')) return number();
    // substr() clamps at the end of the text, so a cut-off "tru" simply does not match. What
    // follows the word is left to the caller, which rejects the "s" of "trues".
    if (t_.substr(p_, 4) == "true") {
      p_ += 4;
      return json_value(true);
    }
    if (t_.substr(p_, 5) == "false") {
      p_ += 5;
      return json_value(false);
    }
    if (t_.substr(p_, 4) == "null") {
      p_ += 4;
      return json_value(nullptr);
    }
    fail(std::string("unexpected character '") + c + "'");
  }

  json_value object(int depth) {
    ++p_;
    json_value::object_t members;
    skip_ws();
    if (p_ < t_.size() && t_[p_] == '}') {
      ++p_;
      return json_value(std::move(members));
    }
    // Small objects are checked for duplicates by a scan, wide ones by a set.
    constexpr std::size_t kScan = 16;
    std::unordered_set<std::string> seen;
    for (;;) {
      skip_ws();
      if (p_ >= t_.size() || t_[p_] != '"') fail("expected a member name");
      std::string key = string();
      bool dup = false;
      if (members.size() < kScan) {
        for (const auto& m : members) dup = dup || m.first == key;
      } else {
        // First reached with 16 members stored: the set is filled from them once, and from then on
        // insert() both records a key and tells whether it was there.
        if (seen.empty())
          for (const auto& m : members) seen.insert(m.first);
        dup = !seen.insert(key).second;
      }
      if (dup) fail("duplicate member " + escaped_prefix(key, 64, true));
      skip_ws();
      if (p_ >= t_.size() || t_[p_] != ':') fail("expected ':'");
      ++p_;
      skip_ws();
      // The step is a view into key, so it has to be popped before key is moved into members
      // below. When value() throws, the step is still there for the error text.
      path_.push_back({key});
      json_value v = value(depth + 1);
      path_.pop_back();
      members.emplace_back(std::move(key), std::move(v));
      skip_ws();
      if (p_ < t_.size() && t_[p_] == ',') {
        // The next round insists on a quote, so a trailing comma as in {"a":1,} is an error.
        ++p_;
        continue;
      }
      if (p_ < t_.size() && t_[p_] == '}') {
        ++p_;
        return json_value(std::move(members));
      }
      fail("expected ',' or '}'");
    }
  }

  json_value array(int depth) {
    ++p_;
    json_value::array_t items;
    skip_ws();
    if (p_ < t_.size() && t_[p_] == ']') {
      ++p_;
      return json_value(std::move(items));
    }
    for (;;) {
      skip_ws();
      // The size before the push is the index of the element about to be read.
      path_.push_back({{}, items.size(), true});
      items.push_back(value(depth + 1));
      path_.pop_back();
      skip_ws();
      if (p_ < t_.size() && t_[p_] == ',') {
        ++p_;
        continue;
      }
      if (p_ < t_.size() && t_[p_] == ']') {
        ++p_;
        return json_value(std::move(items));
      }
      fail("expected ',' or ']'");
    }
  }

  // Writes one code point as one to four bytes, six bits in each continuation byte: 0x20AC becomes
  // E2 82 AC. The caller has already joined surrogate pairs, so cp is at most 0x10FFFF.
  static void put_utf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }

  // Takes exactly four digits, upper or lower case, shifting in four bits for each: "00e9" runs
  // through 0, 0, 0xE and 0xE9.
  std::uint32_t hex4() {
    if (p_ + 4 > t_.size()) fail("short \\u escape");
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
      char c = t_[p_++];
      v <<= 4;
      if (c >= '0' && c <= '9')
        v |= c - '0';
      else if (c >= 'a' && c <= 'f')
        v |= c - 'a' + 10;
      else if (c >= 'A' && c <= 'F')
        v |= c - 'A' + 10;
      else
        fail("bad \\u escape");
    }
    return v;
  }

  // Entered on the opening quote. Plain ASCII is copied in runs; the loop stops only for a quote,
  // a backslash, a control character or a byte from 0x80 up.
  std::string string() {
    ++p_;
    std::string out;
    for (;;) {
      // A run of plain characters at once.
      std::size_t run = p_;
      while (run < t_.size()) {
        auto b = static_cast<unsigned char>(t_[run]);
        if (b < 0x20 || b >= 0x80 || b == '"' || b == '\\') break;
        ++run;
      }
      out.append(t_.data() + p_, run - p_);
      p_ = run;
      if (p_ >= t_.size()) fail("unterminated string");
      char c = t_[p_++];
      if (c == '"') return out;
      if (static_cast<unsigned char>(c) < 0x20) fail("control character in string");
      if (static_cast<unsigned char>(c) >= 0x80) {
        // The lead byte is already consumed, so the sequence starts at p_ - 1. A three-byte
        // character is copied whole and p_ then moves on by the other two.
        std::size_t n = utf8_sequence_length(t_.substr(p_ - 1));
        if (n == 0) {
          // Stepping back makes the error point at the offending byte and not at the one after it.
          --p_;
          fail("invalid UTF-8 in string");
        }
        out.append(t_.data() + p_ - 1, n);
        p_ += n - 1;
        continue;
      }
      if (c != '\\') {
        out += c;
        continue;
      }
      if (p_ >= t_.size()) fail("unterminated string");
      char e = t_[p_++];
      switch (e) {
        case '"':
          out += '"';
          break;
        case '\\':
          out += '\\';
          break;
        case '/':
          out += '/';
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'u': {
          std::uint32_t cp = hex4();
          // The second half of a pair is consumed together with the first below, so meeting one
          // here means that it stands alone.
          if (cp >= 0xDC00 && cp <= 0xDFFF) fail("lone surrogate");
          if (cp >= 0xD800 && cp < 0xDC00) {
            if (p_ + 2 <= t_.size() && t_[p_] == '\\' && t_[p_ + 1] == 'u') {
              p_ += 2;
              std::uint32_t lo = hex4();
              if (lo < 0xDC00 || lo > 0xDFFF) fail("bad surrogate pair");
              // Each half carries ten bits: for D83D DE00, 0x3D shifted by ten is 0xF400, and with
              // 0x10000 and 0x200 added it gives 0x1F600.
              cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
            } else {
              fail("lone surrogate");
            }
          }
          put_utf8(out, cp);
          break;
        }
        default:
          fail(std::string("bad escape '\\") + e + "'");
      }
    }
  }

  json_value number() {
    std::size_t start = p_;
    bool integral = true;
    if (t_[p_] == '-') ++p_;
    if (p_ >= t_.size() || !(t_[p_] >= '0' && t_[p_] <= '9')) fail("bad number");
    // A leading zero ends the whole part, so "01" is read as 0 and the caller then fails on the 1.
    if (t_[p_] == '0') {
      ++p_;
    } else {
      while (p_ < t_.size() && t_[p_] >= '0' && t_[p_] <= '9') ++p_;
    }
    if (p_ < t_.size() && t_[p_] == '.') {
      integral = false;
      ++p_;
      if (p_ >= t_.size() || !(t_[p_] >= '0' && t_[p_] <= '9')) fail("bad number");
      while (p_ < t_.size() && t_[p_] >= '0' && t_[p_] <= '9') ++p_;
    }
    if (p_ < t_.size() && (t_[p_] == 'e' || t_[p_] == 'E')) {
      integral = false;
      ++p_;
      if (p_ < t_.size() && (t_[p_] == '+' || t_[p_] == '-')) ++p_;
      if (p_ >= t_.size() || !(t_[p_] >= '0' && t_[p_] <= '9')) fail("bad number");
      while (p_ < t_.size() && t_[p_] >= '0' && t_[p_] <= '9') ++p_;
    }
    std::string_view s = t_.substr(start, p_ - start);
    if (integral) {
      std::int64_t v = 0;
      // Whole numbers skip double, which would round 9007199254740993. One past the range, such as
      // 9223372036854775808, is refused and not turned into a double.
      auto r = std::from_chars(s.data(), s.data() + s.size(), v);
      if (r.ec == std::errc() && r.ptr == s.data() + s.size()) return json_value(v);
      p_ = start;
      fail("the whole number " + escaped_prefix(s, 24) + " does not fit in 64 bits");
    }
    double d = 0;
    // from_chars() reports too large and too small with the same code, and the magnitude tells
    // them apart: 1e-400 gives -399 and is read as 0, 1e400 gives 401 and is refused.
    auto r = std::from_chars(s.data(), s.data() + s.size(), d);
    if (r.ec == std::errc() && std::isfinite(d)) return json_value(d);
    // Too small to tell from zero is harmless; too large to hold is refused.
    if (r.ec == std::errc::result_out_of_range && decimal_magnitude(s) <= 0) return json_value(0.0);
    p_ = start;
    fail("the number " + escaped_prefix(s, 24) + " is out of range");
  }

  // The power of ten of a number's leading digit, plus one ("1e3": 4,
  // "0.01": -1); digits and exponent were checked by number().
  static long long decimal_magnitude(std::string_view s) {
    std::size_t i = s[0] == '-' ? 1 : 0;
    // Counts digits from the first non-zero one before the point, or else the zeros just after it:
    // 12.5e2 gives 2 + 2 = 4, and 0.0025e3 gives -2 + 3 = 1.
    long long int_digits = 0, frac_zeros = 0;
    bool nonzero = false;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
      if (s[i] != '0') nonzero = true;
      if (nonzero) ++int_digits;
    }
    if (i < s.size() && s[i] == '.') {
      for (++i; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        if (s[i] != '0') break;
        if (!nonzero) ++frac_zeros;
      }
      while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
    }
    long long exp = 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
      ++i;
      bool neg = i < s.size() && s[i] == '-';
      if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
      // Capped at a thousand million on each step, so a very long exponent cannot overflow the
      // counter.
      for (; i < s.size(); ++i) exp = std::min<long long>(exp * 10 + (s[i] - '0'), 1000000000LL);
      if (neg) exp = -exp;
    }
    return (int_digits > 0 ? int_digits : -frac_zeros) + exp;
  }

  std::string_view t_;
  std::size_t p_ = 0;
  std::vector<step> path_;
};

// A negative indent selects the compact form and adds nothing; indent 2 at depth 3 starts a line
// with six spaces.
void newline(std::string& out, int indent, int depth) {
  if (indent < 0) return;
  out += '\n';
  out.append(static_cast<std::size_t>(indent * depth), ' ');
}

}  // namespace

json_value::json_value(double v) {
  number n{v, 0, false};
  // The bound lies just below 2^53, up to which a double holds whole numbers exactly, so the cast
  // loses nothing. Thus 3.0 is stored as whole and written as 3. The finite test comes first to
  // keep infinities out.
  if (std::isfinite(v) && std::floor(v) == v && std::fabs(v) < 9.0e15) {
    n.integral = true;
    n.i = static_cast<std::int64_t>(v);
  }
  v_ = n;
}

json_value json_value::parse(std::string_view text) { return json_parser(text).run(); }

std::int64_t json_value::as_int() const {
  if (!is_number()) return 0;
  const auto& n = std::get<number>(v_);
  return n.integral ? n.i : static_cast<std::int64_t>(n.d);
}

const std::string& json_value::as_string() const {
  // The result is a reference, so the fallback must outlive the call; the array and object readers
  // do the same.
  static const std::string empty;
  return is_string() ? std::get<std::string>(v_) : empty;
}

const json_value::array_t& json_value::as_array() const {
  static const array_t empty;
  return is_array() ? std::get<array_t>(v_) : empty;
}

const json_value::object_t& json_value::as_object() const {
  static const object_t empty;
  return is_object() ? std::get<object_t>(v_) : empty;
}

json_value::array_t& json_value::as_array() {
  // Unlike the const reader, this one changes the value: another kind is dropped and replaced by
  // an empty array, ready to be filled.
  if (!is_array()) v_ = array_t{};
  return std::get<array_t>(v_);
}

json_value::object_t& json_value::as_object() {
  if (!is_object()) v_ = object_t{};
  return std::get<object_t>(v_);
}

// Gives null both for a missing member and for a value that is not an object. The pointer leads
// into the tree, so adding members to that object can invalidate it.
const json_value* json_value::find(std::string_view key) const {
  if (!is_object()) return nullptr;
  for (const auto& m : std::get<object_t>(v_))
    if (m.first == key) return &m.second;
  return nullptr;
}

// An existing member is replaced in its place and a new one goes to the end. If the value is not
// an object, as_object() first discards it.
void json_value::set(std::string key, json_value v) {
  auto& obj = as_object();
  for (auto& m : obj) {
    if (m.first == key) {
      m.second = std::move(v);
      return;
    }
  }
  obj.emplace_back(std::move(key), std::move(v));
}

const char* json_value::kind_name(kind k) {
  switch (k) {
    case kind::null:
      return "null";
    case kind::boolean:
      return "a boolean";
    case kind::number:
      return "a number";
    case kind::string:
      return "a string";
    case kind::array:
      return "an array";
    case kind::object:
      return "an object";
  }
  return "?";
}

void append_json_string(std::string& out, std::string_view s) {
  out += '"';
  std::size_t run = 0;  // start of the bytes that need no escape
  for (std::size_t i = 0; i < s.size(); ++i) {
    auto c = static_cast<unsigned char>(s[i]);
    // Bytes from 0x80 up pass unchanged, so UTF-8 text is not escaped. The run is copied only when
    // an escape interrupts it: for a"b that is a, the escaped quote, then b.
    if (c >= 0x20 && c != '"' && c != '\\') continue;
    out.append(s.data() + run, i - run);
    run = i + 1;
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      default: {
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(c));
        out += buf;
      }
    }
  }
  out.append(s.data() + run, s.size() - run);
  out += '"';
}

// A negative indent writes one line, zero breaks lines without indentation, and a positive one is
// the number of spaces per level.
std::string json_value::dump(int indent) const {
  std::string out;
  dump_to(out, indent, 0);
  return out;
}

void json_value::dump_to(std::string& out, int indent, int depth) const {
  switch (type()) {
    case kind::null:
      out += "null";
      break;
    case kind::boolean:
      out += std::get<bool>(v_) ? "true" : "false";
      break;
    case kind::number: {
      const auto& n = std::get<number>(v_);
      if (n.integral) {
        out += std::to_string(n.i);
      } else if (std::isfinite(n.d)) {
        char buf[32];
        // Seventeen significant digits are enough to read the same double back, at the price of
        // forms like 0.10000000000000001 for 0.1.
        std::snprintf(buf, sizeof buf, "%.17g", n.d);
        out += buf;
      } else {
        // JSON has no notation for infinities or NaN, so they are written as null and read back as
        // that kind.
        out += "null";
      }
      break;
    }
    case kind::string:
      append_json_string(out, std::get<std::string>(v_));
      break;
    case kind::array: {
      const auto& arr = std::get<array_t>(v_);
      out += '[';
      for (std::size_t i = 0; i < arr.size(); ++i) {
        if (i) out += ',';
        newline(out, indent, depth + 1);
        arr[i].dump_to(out, indent, depth + 1);
      }
      // The closing bracket gets its own line at the outer depth, but an empty array stays [] in
      // both forms.
      if (!arr.empty()) newline(out, indent, depth);
      out += ']';
      break;
    }
    case kind::object: {
      const auto& obj = std::get<object_t>(v_);
      out += '{';
      for (std::size_t i = 0; i < obj.size(); ++i) {
        if (i) out += ',';
        newline(out, indent, depth + 1);
        append_json_string(out, obj[i].first);
        out += indent < 0 ? ":" : ": ";
        obj[i].second.dump_to(out, indent, depth + 1);
      }
      if (!obj.empty()) newline(out, indent, depth);
      out += '}';
      break;
    }
  }
}

}  // namespace engine
