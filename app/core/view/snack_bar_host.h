#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <deque>

#include "runtime/clock.h"
#include "runtime/subscription.h"

class QQmlEngine;
class QJSEngine;

namespace rt {
class ProviderContainer;
}

namespace app {

// One-line notices at the bottom of the root view, one at a time in the
// order asked; each stays for its duration (the toolkit's default unless
// the caller names another) on the container's clock.
class SnackBarHost : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(QString text READ text NOTIFY currentChanged)
  Q_PROPERTY(bool showing READ showing NOTIFY currentChanged)
  // Grows with every notice shown, so the drawn bar restarts its animation.
  Q_PROPERTY(int serial READ serial NOTIFY currentChanged)
  // How the current notice is drawn: plain, or green with a check, or red.
  Q_PROPERTY(Tone tone READ tone NOTIFY currentChanged)

 public:
  enum class Tone { Plain, Success, Error };
  Q_ENUM(Tone)

  static constexpr rt::Millis kDefaultDuration{4000};

  // Not default-constructible: QML takes the scope's host through create().
  explicit SnackBarHost(rt::ProviderContainer& container);
  ~SnackBarHost() override;

  static SnackBarHost* create(QQmlEngine*, QJSEngine*);

  // Texts are drawn as plain text.
  Q_INVOKABLE void show(const QString& text) { show(text, kDefaultDuration); }
  void show(const QString& text, rt::Millis duration, Tone tone = Tone::Plain);
  // Ends the current notice now (a swipe, a tap on the bar).
  Q_INVOKABLE void dismiss();

  QString text() const { return current_; }
  bool showing() const { return showing_; }
  int serial() const { return serial_; }
  Tone tone() const { return tone_; }
  std::size_t queued() const { return queue_.size(); }

 signals:
  void currentChanged();

 private:
  struct Notice {
    QString text;
    rt::Millis duration;
    Tone tone;
  };
  void showNext();

  rt::Clock& clock_;
  std::deque<Notice> queue_;
  QString current_;
  bool showing_ = false;
  int serial_ = 0;
  Tone tone_ = Tone::Plain;
  rt::Subscription timer_;
};

}  // namespace app
