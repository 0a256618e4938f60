/*
 * Steps the running DecorationClocks from one shared 40 ms timer. setRunning() puts a clock on the
 * list or takes it off, and the timer runs only while the list holds a clock. A step reads the
 * time from the clock's own QElapsedTimer instead of counting ticks, so a late tick causes no
 * drift.
 */
#include "app/core/view/decoration_clock.h"

#include <QTimer>
#include <algorithm>
#include <vector>

namespace app {

namespace {

// One timer for every running clock, so their steps land in one frame.
class SharedTick {
 public:
  static SharedTick& instance() {
    static SharedTick tick;
    return tick;
  }

  void add(DecorationClock* clock) {
    clocks_.push_back(clock);
    if (!timer_.isActive()) timer_.start();
  }

  void remove(DecorationClock* clock) {
    std::erase(clocks_, clock);
    if (clocks_.empty()) timer_.stop();
  }

 private:
  SharedTick() {
    timer_.setInterval(DecorationClock::kTickMs);
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      // A clock may stop itself (and leave the list) while it ticks.
      const std::vector<DecorationClock*> due = clocks_;
      for (DecorationClock* clock : due) {
        // Looked up again in the live list, because a clock ticked earlier in this loop may have
        // stopped or destroyed this one, and the copied pointer would then dangle.
        if (std::find(clocks_.begin(), clocks_.end(), clock) != clocks_.end()) clock->tick();
      }
    });
  }

  QTimer timer_;
  std::vector<DecorationClock*> clocks_;
};

}  // namespace

DecorationClock::DecorationClock(QObject* parent) : QObject(parent) {}

DecorationClock::~DecorationClock() {
  if (running_) SharedTick::instance().remove(this);
}

void DecorationClock::setRunning(bool running) {
  if (running == running_) return;
  running_ = running;
  if (running) {
    since_.start();
    SharedTick::instance().add(this);
  } else {
    SharedTick::instance().remove(this);
  }
  setElapsed(0);
  emit runningChanged();
}

void DecorationClock::restart() {
  if (!running_) {
    setRunning(true);
    return;
  }
  // Already on the shared list, so only the origin of the time moves and runningChanged is not
  // emitted.
  since_.start();
  setElapsed(0);
}

void DecorationClock::tick() { setElapsed(static_cast<double>(since_.elapsed())); }

void DecorationClock::setElapsed(double ms) {
  if (ms == elapsed_) return;
  elapsed_ = ms;
  emit elapsedChanged();
}

}  // namespace app
