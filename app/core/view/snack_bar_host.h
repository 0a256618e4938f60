#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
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
  // The bar's colour: the default dark one, or the caller's (red for a
  // failure, green for a success).
  Q_PROPERTY(QColor color READ color NOTIFY currentChanged)
  // A check mark before the text (a success that says so).
  Q_PROPERTY(bool check READ check NOTIFY currentChanged)
  // Grows with every notice shown, so the drawn bar restarts its animation.
  Q_PROPERTY(int serial READ serial NOTIFY currentChanged)

 public:
  static constexpr rt::Millis kDefaultDuration{4000};
  static inline const QColor kDefaultColor{0x32, 0x32, 0x32};

  // Not default-constructible: QML takes the scope's host through create().
  explicit SnackBarHost(rt::ProviderContainer& container);
  ~SnackBarHost() override;

  static SnackBarHost* create(QQmlEngine*, QJSEngine*);

  // Texts are drawn as plain text.
  Q_INVOKABLE void show(const QString& text) { show(text, kDefaultDuration); }
  void show(const QString& text, rt::Millis duration, const QColor& color = kDefaultColor, bool check = false);
  // Ends the current notice now (a swipe, a tap on the bar).
  Q_INVOKABLE void dismiss();

  QString text() const { return current_; }
  bool showing() const { return showing_; }
  QColor color() const { return color_; }
  bool check() const { return check_; }
  int serial() const { return serial_; }
  std::size_t queued() const { return queue_.size(); }

 signals:
  void currentChanged();

 private:
  struct Notice {
    QString text;
    rt::Millis duration;
    QColor color;
    bool check;
  };
  void showNext();

  rt::Clock& clock_;
  std::deque<Notice> queue_;
  QString current_;
  QColor color_ = kDefaultColor;
  bool check_ = false;
  bool showing_ = false;
  int serial_ = 0;
  rt::Subscription timer_;
};

}  // namespace app
