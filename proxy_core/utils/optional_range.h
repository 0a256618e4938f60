#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

namespace proxy_core {

// An integer range written "min-max", either end optional; no order between
// the ends is enforced (the engine reads them as given).
struct OptionalRange {
  std::optional<std::int64_t> min;
  std::optional<std::int64_t> max;

  // "10-30", "10" (min only), "30" (max only) or "" (neither).
  QString format() const;
  // Parses the text of format(); an empty text is the open range only when
  // allowEmpty is set. Throws rt::Error on more than one "-" ("Invalid
  // range: ...") or on a part that is not a decimal integer.
  static OptionalRange parse(const QString& text, bool allowEmpty = false);

  QString toString() const;
  bool operator==(const OptionalRange&) const = default;
};

}  // namespace proxy_core

template <>
struct std::hash<proxy_core::OptionalRange> {
  std::size_t operator()(const proxy_core::OptionalRange& r) const noexcept {
    const std::size_t a = std::hash<std::optional<std::int64_t>>{}(r.min);
    const std::size_t b = std::hash<std::optional<std::int64_t>>{}(r.max);
    return a ^ (b + 0x9e3779b97f4a7c15ULL + (a << 6) + (a >> 2));
  }
};
