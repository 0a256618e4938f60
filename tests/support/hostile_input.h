#pragma once

#include <string>

namespace testing_support {

// `depth` nested lists (or objects, each holding the next under "a"), closed
// or left open: what a hostile peer sends to exhaust a recursive walk.
inline std::string nestedJson(int depth, char kind = '[', bool closed = true, const std::string& core = "0") {
  std::string open = kind == '[' ? "[" : "{\"a\":";
  std::string close = kind == '[' ? "]" : "}";
  std::string out;
  out.reserve(static_cast<std::size_t>(depth) * (open.size() + close.size()) + core.size());
  for (int i = 0; i < depth; ++i) out += open;
  out += core;
  if (closed)
    for (int i = 0; i < depth; ++i) out += close;
  return out;
}

}  // namespace testing_support
