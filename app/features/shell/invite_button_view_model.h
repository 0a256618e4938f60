#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>

#include "runtime/clock.h"
#include "runtime/subscription.h"

namespace app {

// The invite button's pulse schedule, on the container's clock: one pulse
// 500 ms after the button is first shown and one every 4 s from that
// moment. A pulse starts ring 0 and, 300 ms later, ring 1. A pulse (or its
// second ring) that falls while the button is hidden is skipped; when the
// button leaves the screen (this object goes) every timer goes with it.
class InviteButtonViewModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY shownChanged)
  Q_PROPERTY(int pulseCount READ pulseCount NOTIFY pulsed)

 public:
  static constexpr rt::Millis kFirstPulse{500};
  static constexpr rt::Millis kPulseEvery{4000};
  static constexpr rt::Millis kSecondRingAfter{300};

  explicit InviteButtonViewModel(QObject* parent = nullptr);
  ~InviteButtonViewModel() override;

  bool shown() const { return shown_; }
  void setShown(bool shown);
  int pulseCount() const { return pulses_; }

  // A press: the invite page over the main screen.
  Q_INVOKABLE void open();

 signals:
  void shownChanged();
  void pulsed();
  // Ring 0 or 1 starts from the beginning.
  void ringStarted(int ring);

 private:
  void pulse();
  void tick();

  rt::Clock& clock_;
  bool shown_ = false;
  bool scheduled_ = false;
  int pulses_ = 0;
  rt::Subscription first_;
  rt::Subscription periodic_;
  rt::Subscription secondRing_;
};

}  // namespace app
