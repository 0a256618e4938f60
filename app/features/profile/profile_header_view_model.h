#pragma once

#include <QtQml/qqmlregistration.h>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>

#include "runtime/clock.h"
#include "runtime/subscription.h"
#include "runtime/task.h"

namespace rt {
class ProviderContainer;
}

namespace app {

// The membership card: tier, account, remaining time, the daily check-in
// and the free membership's countdown. The countdown ticks every second on
// the container's clock for as long as the card exists and stops the VPN
// connection once when the free membership runs out.
class ProfileHeaderViewModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString tierTitle READ tierTitle NOTIFY changed)
  Q_PROPERTY(bool premium READ premium NOTIFY changed)
  Q_PROPERTY(QString accountText READ accountText NOTIFY changed)
  Q_PROPERTY(QString remainingLabel READ remainingLabel NOTIFY changed)
  Q_PROPERTY(QString remainingText READ remainingText NOTIFY changed)
  Q_PROPERTY(CheckinState checkinState READ checkinState NOTIFY changed)
  Q_PROPERTY(bool countdownShown READ countdownShown NOTIFY changed)
  Q_PROPERTY(QString countdownText READ countdownText NOTIFY changed)

 public:
  // The daily check-in's button (QML: ProfileHeaderViewModel.Todo, ...);
  // only Todo reacts to a tap.
  enum CheckinState { Loading, Error, Todo, Done };
  Q_ENUM(CheckinState)

  static constexpr rt::Millis kTick{1000};
  static constexpr rt::Millis kCheckinNoticeDuration{4000};

  explicit ProfileHeaderViewModel(QObject* parent = nullptr);
  ~ProfileHeaderViewModel() override;

  // H:MM:SS with the hours as a total of at least two digits.
  static QString formatCountdown(qint64 remainingMs);

  QString tierTitle() const { return tierTitle_; }
  bool premium() const { return premium_; }
  QString accountText() const { return accountText_; }
  QString remainingLabel() const { return remainingLabel_; }
  QString remainingText() const { return remainingText_; }
  CheckinState checkinState() const { return checkinState_; }
  bool countdownShown() const { return countdownShown_; }
  QString countdownText() const { return countdownText_; }
  bool expireHandled() const { return expireHandled_; }

  // A tap on "每日签到"; the button offers it only while not done.
  Q_INVOKABLE void checkin();

 signals:
  void changed();

 private:
  static rt::Task<void> checkinFlow(QPointer<ProfileHeaderViewModel> self, rt::ProviderContainer* c);
  void startTimer();
  void updateCountdown();
  void update();

  rt::ProviderContainer& container_;
  std::vector<rt::Subscription> subs_;
  rt::Subscription timer_;
  QString countdownTextNow_;
  bool expireHandled_ = false;

  QString tierTitle_;
  bool premium_ = false;
  QString accountText_;
  QString remainingLabel_;
  QString remainingText_;
  CheckinState checkinState_ = Loading;
  bool countdownShown_ = false;
  QString countdownText_;
};

}  // namespace app
