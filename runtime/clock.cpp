/*
 * Supplies the process-wide clock, either an installed one or the system clock, and implements the
 * system clock with Qt timers whose handles cancel them.
 */
#include "runtime/clock.h"

#include <QDateTime>
#include <QPointer>
#include <QTimer>

namespace rt {

namespace {
Clock* g_clock = nullptr;
}

Clock& Clock::instance() {
  static SystemClock system;
  return g_clock ? *g_clock : system;
}

// Stores the plain pointer, so the caller keeps ownership and must reset it before the clock dies.
void Clock::setInstance(Clock* clock) { g_clock = clock; }

std::chrono::steady_clock::time_point SystemClock::now() const { return std::chrono::steady_clock::now(); }

std::int64_t SystemClock::epochMillis() const { return QDateTime::currentMSecsSinceEpoch(); }

Subscription SystemClock::startTimer(Millis delay, std::function<void()> fn) {
  auto* timer = new QTimer();
  timer->setSingleShot(true);
  timer->setTimerType(Qt::PreciseTimer);
  // Becomes null once the timer is deleted, so dropping the handle after firing does nothing.
  QPointer<QTimer> guard(timer);
  QObject::connect(timer, &QTimer::timeout, timer, [timer, fn = std::move(fn)] {
    // Only queues the deletion, so the timer and this closure outlive the call to fn.
    timer->deleteLater();
    fn();
  });
  timer->start(static_cast<int>(std::max<Millis::rep>(0, delay.count())));
  return Subscription([guard] {
    if (guard) {
      guard->stop();
      guard->deleteLater();
    }
  });
}

}  // namespace rt
