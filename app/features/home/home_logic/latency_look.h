#pragma once

#include <QColor>
#include <QString>

namespace app {

// How the delay chip shows a delay d in milliseconds.
struct LatencyLook {
  enum class Tone { primary, green, orange, red };

  bool testing = false;   // d <= 0, or a test started from the chip runs
  bool timedOut = false;  // d > 65000
  QString text;           // "测试中", "超时" or "<d> ms"
  Tone textTone = Tone::primary;
  Tone backgroundTone = Tone::red;  // drawn at 10 % opacity
  bool bold = false;

  bool operator==(const LatencyLook&) const = default;
};

LatencyLook latencyLook(int delayMs, bool testing);

// The chip's colours; `primary` is the theme's.
QColor latencyToneColor(LatencyLook::Tone tone, const QColor& primary);

}  // namespace app
