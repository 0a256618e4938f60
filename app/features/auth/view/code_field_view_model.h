#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QString>

#include "runtime/clock.h"
#include "runtime/subscription.h"
#include "runtime/task.h"

namespace app {

// The one-time-code field's send button: idle, sending, then a 60 s
// countdown on the container's clock before it can send again.
class CodeFieldViewModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  // The page's view model; it must be a CodeSender.
  Q_PROPERTY(QObject* codeSender READ codeSender WRITE setCodeSender NOTIFY codeSenderChanged)
  Q_PROPERTY(int countdown READ countdown NOTIFY changed)
  Q_PROPERTY(bool sending READ sending NOTIFY changed)
  Q_PROPERTY(bool canSend READ canSend NOTIFY changed)
  Q_PROPERTY(QString buttonText READ buttonText NOTIFY changed)
  Q_PROPERTY(bool hintVisible READ hintVisible NOTIFY changed)
  Q_PROPERTY(QString hintText READ hintText CONSTANT)
  Q_PROPERTY(double progress READ progress NOTIFY changed)

 public:
  static constexpr int kCountdownSeconds = 60;
  static constexpr int kMaxLength = 6;

  explicit CodeFieldViewModel(QObject* parent = nullptr);
  ~CodeFieldViewModel() override;

  QObject* codeSender() const { return sender_; }
  void setCodeSender(QObject* sender);
  int countdown() const { return countdown_; }
  bool sending() const { return sending_; }
  bool canSend() const { return countdown_ == 0 && !sending_; }
  // "获取", or the seconds left ("60s" … "1s"); empty while sending (a spinner).
  QString buttonText() const;
  bool hintVisible() const { return countdown_ > 0; }
  QString hintText() const { return QStringLiteral("验证码已发送，请注意查收"); }
  // countdown / 60: full right after sending, empty at the end.
  double progress() const { return countdown_ / double(kCountdownSeconds); }

  // A tap on the send button; does nothing unless canSend.
  Q_INVOKABLE void send();

 signals:
  void codeSenderChanged();
  void changed();

 private:
  static rt::Task<void> run(QPointer<CodeFieldViewModel> self);
  void startCountdown();
  void tick();

  QPointer<QObject> sender_;
  rt::Clock& clock_;
  int countdown_ = 0;
  bool sending_ = false;
  rt::Subscription timer_;
};

}  // namespace app
