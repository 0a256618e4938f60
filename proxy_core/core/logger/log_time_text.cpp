/*
 * Turns a time point into local time-of-day text with millisecond or microsecond digits.
 */
#include "proxy_core/core/logger/log_time_text.h"

#include <QDateTime>

namespace proxy_core {

QString logTimeText(std::chrono::system_clock::time_point time) {
  using namespace std::chrono;
  const auto micros = duration_cast<microseconds>(time.time_since_epoch()).count();
  // Floor division, so times before the epoch still split correctly.
  auto millis = micros / 1000;
  auto subMillis = micros % 1000;
  // One microsecond before the epoch divides into 0 and -1; the correction makes that millisecond
  // -1 plus 999 microseconds.
  if (subMillis < 0) {
    subMillis += 1000;
    millis -= 1;
  }
  QString text = QDateTime::fromMSecsSinceEpoch(millis).toLocalTime().time().toString(QStringLiteral("HH:mm:ss.zzz"));
  if (subMillis != 0) text += QStringLiteral("%1").arg(subMillis, 3, 10, QLatin1Char('0'));
  return text;
}

}  // namespace proxy_core
