/*
 * Decodes text one UTF-8 character at a time and copies it with control characters and invalid
 * bytes escaped. The public escaping functions share append_limited, which relies on
 * utf8_sequence_length to tell a valid sequence from a stray byte.
 */
#include "base/text_escape.h"

#include <cstdint>
#include <cstdio>

namespace engine {

std::size_t utf8_sequence_length(std::string_view s) {
  if (s.empty()) return 0;
  auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  unsigned char c = b(0);
  if (c < 0x80) return 1;
  std::size_t n;
  std::uint32_t cp;
  // 0xC0 and 0xC1 could only begin overlong forms, so two-byte leads start at 0xC2.
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
    cp = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    cp = c & 0x0F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    cp = c & 0x07;
  } else {
    return 0;
  }
  if (s.size() < n) return 0;
  for (std::size_t i = 1; i < n; ++i) {
    if ((b(i) & 0xC0) != 0x80) return 0;
    // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes 0xE9.
    cp = (cp << 6) | (b(i) & 0x3F);
  }
  if ((n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000)) return 0;  // overlong
  if (cp >= 0xD800 && cp <= 0xDFFF) return 0;
  if (cp > 0x10FFFF) return 0;
  return n;
}

namespace {

void append_byte_escape(std::string& out, unsigned char c) {
  switch (c) {
    case '\n':
      out += "\\n";
      return;
    case '\r':
      out += "\\r";
      return;
    case '\t':
      out += "\\t";
      return;
    default: {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", c);
      out += buf;
    }
  }
}

// Appends up to max_chars characters; returns the bytes of s consumed.
std::size_t append_limited(std::string& out, std::string_view s, std::size_t max_chars) {
  std::size_t i = 0, chars = 0;
  while (i < s.size() && chars < max_chars) {
    auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x20 || c == 0x7F) {
      append_byte_escape(out, c);
      ++i;
    } else if (c < 0x80) {
      out += static_cast<char>(c);
      ++i;
    } else if (std::size_t n = utf8_sequence_length(s.substr(i)); n > 0) {
      out.append(s.data() + i, n);
      i += n;
    } else {
      // Consumes just the bad byte, so decoding resumes at the next one.
      append_byte_escape(out, c);
      ++i;
    }
    // An escape counts as one character, although "\x1b" adds four to the output.
    ++chars;
  }
  return i;
}

}  // namespace

// Each character consumes at least one byte, so this limit cannot cut s.
void append_escaped(std::string& out, std::string_view s) { append_limited(out, s, s.size()); }

std::string escape_controls(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  append_escaped(out, s);
  return out;
}

std::string escaped_prefix(std::string_view s, std::size_t max_chars, bool quoted) {
  std::string out;
  if (quoted) out += '"';
  std::size_t used = append_limited(out, s, max_chars);
  if (used < s.size()) out += "…";
  if (quoted) out += '"';
  return out;
}

}  // namespace engine
