#pragma once

#include <QDateTime>
#include <optional>

namespace rt::date_time_range {

// The one range of date-times the app accepts from outside and stores: an
// instant in the years 1970 to 9999 (UTC), shown at an offset from UTC that
// is a whole number of minutes within ±18:00. What lies outside (a far-past
// local mean time such as +0:53:28, a nine-digit year, an offset of +74:28)
// is refused where it is read, so every value that reads also writes again.
inline constexpr int kMaxOffsetSeconds = 18 * 3600;

bool accepts(const QDateTime& value);
bool acceptsOffset(int offsetSeconds);

// Seconds since the epoch as a local date-time, when that is accepted.
std::optional<QDateTime> localFromEpochSeconds(std::int64_t seconds);

}  // namespace rt::date_time_range
