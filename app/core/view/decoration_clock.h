#pragma once

#include <QtQml/qqmlregistration.h>
#include <QElapsedTimer>
#include <QObject>

namespace app {

// A modest clock for long-running decorations (pulsing rings, ripples).
// A QML Timer or animation runs on the scene's animation clock and so keeps
// the window drawing at every refresh; these clocks all step together on one
// shared 25 Hz tick instead, so however many decorations move, the window
// draws at most 25 frames a second, and none while they are stopped. Bind
// `running` to whether the decoration is on screen.
class DecorationClock : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool running READ running WRITE setRunning NOTIFY runningChanged)
  // Milliseconds since the clock last started; 0 while stopped.
  Q_PROPERTY(double elapsed READ elapsed NOTIFY elapsedChanged)

 public:
  static constexpr int kTickMs = 40;

  explicit DecorationClock(QObject* parent = nullptr);
  ~DecorationClock() override;

  bool running() const { return running_; }
  void setRunning(bool running);
  double elapsed() const { return elapsed_; }

  // Starts again from 0 (a ripple that restarts).
  Q_INVOKABLE void restart();

  // For the shared tick.
  void tick();

 signals:
  void runningChanged();
  void elapsedChanged();

 private:
  void setElapsed(double ms);

  bool running_ = false;
  QElapsedTimer since_;
  double elapsed_ = 0;
};

}  // namespace app
