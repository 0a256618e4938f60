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
  // A confirmation (green, with a check mark) rather than a plain notice.
  Q_PROPERTY(bool success READ success NOTIFY currentChanged)

 public:
  static constexpr rt::Millis kDefaultDuration{4000};

  // Not default-constructible: QML takes the scope's host through create().
  explicit SnackBarHost(rt::ProviderContainer& container);
  ~SnackBarHost() override;

  static SnackBarHost* create(QQmlEngine*, QJSEngine*);

  // Texts are drawn as plain text.
  Q_INVOKABLE void show(const QString& text) { show(text, kDefaultDuration); }
  void show(const QString& text, rt::Millis duration);
  void showSuccess(const QString& text, rt::Millis duration = kDefaultDuration);
  // Ends the current notice now (a swipe, a tap on the bar).
  Q_INVOKABLE void dismiss();

  QString text() const { return current_; }
  bool showing() const { return showing_; }
  int serial() const { return serial_; }
  bool success() const { return success_; }
  std::size_t queued() const { return queue_.size(); }

 signals:
  void currentChanged();

 private:
  struct Notice {
    QString text;
    rt::Millis duration;
    bool success = false;
  };
  void showNext();

  rt::Clock& clock_;
  std::deque<Notice> queue_;
  QString current_;
  bool showing_ = false;
  bool success_ = false;
  int serial_ = 0;
  rt::Subscription timer_;
};

}  // namespace app
