/*
 * Turns a delay into the chip's text, weight and colour tones, and the tones into colours. Testing
 * is decided first, then the time-out, and what is left shows as a number.
 */
#include "app/features/home/home_logic/latency_look.h"

namespace app {

namespace {
constexpr int kTimeout = 65000;

// The upper bounds are exclusive: 49 is green, 50 is orange, 100 is red.
LatencyLook::Tone toneOf(int delay) {
  if (delay < 50) return LatencyLook::Tone::green;
  if (delay < 100) return LatencyLook::Tone::orange;
  return LatencyLook::Tone::red;
}
}  // namespace

LatencyLook latencyLook(int delay, bool testingFlag) {
  LatencyLook look;
  look.testing = delay <= 0 || testingFlag;
  look.timedOut = delay > kTimeout;
  // Testing wins over a time-out: 70000 with the flag set reads "测试中", though timedOut is true as
  // well.
  if (look.testing) {
    look.text = QStringLiteral("测试中");
    look.textTone = LatencyLook::Tone::primary;
  } else if (look.timedOut) {
    look.text = QStringLiteral("超时");
    look.textTone = LatencyLook::Tone::red;
    look.bold = true;
  } else {
    // 80 gives "80 ms" in orange; 65000 still shows as a number.
    look.text = QString::number(delay) + QStringLiteral(" ms");
    look.textTone = toneOf(delay);
    look.bold = true;
  }
  // A time-out counts as 99999 and testing as 100 for the background.
  look.backgroundTone = toneOf(look.timedOut ? 99999 : look.testing ? 100 : delay);
  return look;
}

QColor latencyToneColor(LatencyLook::Tone tone, const QColor& primary) {
  switch (tone) {
    case LatencyLook::Tone::primary:
      return primary;
    case LatencyLook::Tone::green:
      return QColor(0x4C, 0xAF, 0x50);
    case LatencyLook::Tone::orange:
      return QColor(0xFF, 0x98, 0x00);
    case LatencyLook::Tone::red:
      return QColor(0xF4, 0x43, 0x36);
  }
  // Reached for a value outside the enumerators, so the function returns a colour in that case
  // too.
  return primary;
}

}  // namespace app
