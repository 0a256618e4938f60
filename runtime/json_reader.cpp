/*
 * Bounds outside text before it is parsed or echoed: one function measures nesting without
 * recursion, the other shortens text for messages.
 */
#include "runtime/json_reader.h"

#include <algorithm>

namespace rt::json_reader {

bool nestsDeeperThan(std::string_view text, int limit) {
  int depth = 0;
  bool inString = false;
  bool escaped = false;
  for (const char c : text) {
    if (inString) {
      // The character after a backslash is skipped, so an escaped quote does not end the string.
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
      continue;
    }
    switch (c) {
      case '"':
        inString = true;
        break;
      case '[':
      case '{':
        // With limit 1, "[[1]]" reaches depth 2 at the second bracket and returns at once.
        if (++depth > limit) return true;
        break;
      case ']':
      case '}':
        // Stray closers must not push the depth below zero, which would hide later nesting.
        if (depth > 0) --depth;
        break;
      default:
        break;
    }
  }
  return false;
}

QString excerpt(std::string_view text, qsizetype max) {
  // A character takes at most four bytes, so this many bytes give `max` of them.
  const std::size_t bytes = std::min<std::size_t>(text.size(), static_cast<std::size_t>(max) * 4);
  QString all = QString::fromUtf8(text.data(), static_cast<qsizetype>(bytes));
  // Both tests are needed: 65 ASCII letters with max 64 fit the byte cap but are still cut.
  if (bytes == text.size() && all.size() <= max) return all;
  qsizetype cut = std::min(max, all.size());
  // Never split a surrogate pair.
  if (cut > 0 && all.at(cut - 1).isHighSurrogate()) --cut;
  return all.left(cut) + QStringLiteral("…");
}

}  // namespace rt::json_reader
