// Texts that come from outside (configurations, clients) made safe to show
// in one line: control characters and invalid UTF-8 escaped, long values cut.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// Length of the valid UTF-8 sequence at the start of s (1 to 4), or 0 when
// it is not one (overlong forms, surrogates and code points past U+10FFFF
// included).
std::size_t utf8_sequence_length(std::string_view s);

// s with control characters as \n, \r, \t or \xNN and bytes that are not
// UTF-8 as \xNN.
std::string escape_controls(std::string_view s);
void append_escaped(std::string& out, std::string_view s);

// At most max_chars characters of s, escaped as above, with "…" when cut;
// in double quotes when quoted.
std::string escaped_prefix(std::string_view s, std::size_t max_chars = 64, bool quoted = false);

}  // namespace engine

namespace engine {

// A value quoted for an error text: a short escaped prefix in double quotes.
inline std::string quote_value(std::string_view v, std::size_t max_chars = 64) {
  return escaped_prefix(v, max_chars, true);
}

}  // namespace engine
