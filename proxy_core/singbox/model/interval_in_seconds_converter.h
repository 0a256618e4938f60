#pragma once

#include <chrono>
#include <cstdint>

namespace proxy_core {

// A duration as its whole number of seconds (fractions cut off) and back.
struct IntervalInSecondsConverter {
  static std::int64_t toJson(std::chrono::milliseconds d) {
    return std::chrono::duration_cast<std::chrono::seconds>(d).count();
  }
  static std::chrono::milliseconds fromJson(std::int64_t seconds) { return std::chrono::seconds(seconds); }
};

}  // namespace proxy_core
