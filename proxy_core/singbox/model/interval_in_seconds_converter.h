#pragma once

#include <chrono>
#include <cstdint>

#include "runtime/checked_numbers.h"
#include "runtime/error_text.h"

namespace proxy_core {

// A duration as its whole number of seconds (fractions cut off) and back.
struct IntervalInSecondsConverter {
  static std::int64_t toJson(std::chrono::milliseconds d) {
    return std::chrono::duration_cast<std::chrono::seconds>(d).count();
  }
  static std::chrono::milliseconds fromJson(std::int64_t seconds) {
    if (auto ms = rt::checked::seconds(seconds)) return *ms;
    throw rt::Error(QStringLiteral("interval out of range: %1 s").arg(seconds));
  }
};

}  // namespace proxy_core
