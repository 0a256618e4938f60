#pragma once

#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace rt::checked {

// Numbers from outside become integers and durations only through these:
// out of range is none, never a cast past the type or an overflow.

// The integer part of `value`, when it is finite and fits in 64 bits.
inline std::optional<std::int64_t> truncateToInt64(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  const double whole = std::trunc(value);
  // -2^63 is exact in a double; 2^63 is the first value past the range.
  if (whole < -9223372036854775808.0 || whole >= 9223372036854775808.0) return std::nullopt;
  return static_cast<std::int64_t>(whole);
}

inline std::optional<std::int64_t> multiply(std::int64_t a, std::int64_t b) {
  std::int64_t out = 0;
  if (__builtin_mul_overflow(a, b, &out)) return std::nullopt;
  return out;
}

// Durations are kept so that their microseconds still fit in 64 bits (the
// finest unit their text and JSON forms use): about 292,000 years.
inline constexpr std::int64_t kMaxDurationMs = std::numeric_limits<std::int64_t>::max() / 1000;

inline std::optional<std::chrono::milliseconds> durationMs(std::int64_t count, std::int64_t msPerUnit) {
  const auto ms = multiply(count, msPerUnit);
  if (!ms || *ms > kMaxDurationMs || *ms < -kMaxDurationMs) return std::nullopt;
  return std::chrono::milliseconds(*ms);
}

inline std::optional<std::chrono::milliseconds> seconds(std::int64_t count) { return durationMs(count, 1000); }
inline std::optional<std::chrono::milliseconds> hours(std::int64_t count) { return durationMs(count, 3'600'000); }

}  // namespace rt::checked
