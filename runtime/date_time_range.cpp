/*
 * Tests date-times against fixed bounds, with the instant and the offset checked separately.
 */
#include "runtime/date_time_range.h"

#include <QTimeZone>

namespace rt::date_time_range {

namespace {

constexpr qint64 kFirstMs = 0;  // 1970-01-01T00:00:00.000Z
// 9999-12-31T23:59:59.999Z
constexpr qint64 kLastMs = 253'402'300'799'999;

}  // namespace

bool acceptsOffset(int offsetSeconds) {
  // The historic offset +0:53:28 is 3208 seconds, and 3208 % 60 leaves 28, so it is refused.
  return offsetSeconds % 60 == 0 && offsetSeconds >= -kMaxOffsetSeconds && offsetSeconds <= kMaxOffsetSeconds;
}

bool accepts(const QDateTime& value) {
  if (!value.isValid()) return false;
  const qint64 ms = value.toMSecsSinceEpoch();
  return ms >= kFirstMs && ms <= kLastMs && acceptsOffset(value.offsetFromUtc());
}

std::optional<QDateTime> localFromEpochSeconds(std::int64_t seconds) {
  // Checked before multiplying, so that seconds * 1000 cannot overflow.
  if (seconds < kFirstMs / 1000 || seconds > kLastMs / 1000) return std::nullopt;
  auto value = QDateTime::fromMSecsSinceEpoch(seconds * 1000, Qt::LocalTime);
  // The instant is in range by now, but the local zone's offset may still be refused.
  if (!accepts(value)) return std::nullopt;
  return value;
}

}  // namespace rt::date_time_range
