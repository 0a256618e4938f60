#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

#include "runtime/task.h"

namespace app {

// The usage guide: the address comes from the remote app configuration
// ("tutorial_url"); the view shows it in a web view, a spinner until the
// first page finished, or the error text.
class TutorialViewModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
  Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY changed)
  Q_PROPERTY(QString tutorialUrl READ tutorialUrl NOTIFY changed)
  Q_PROPERTY(bool showPage READ showPage NOTIFY changed)

 public:
  explicit TutorialViewModel(QObject* parent = nullptr);

  bool isLoading() const { return isLoading_; }
  QString errorMessage() const { return errorMessage_.value_or(QString()); }
  QString tutorialUrl() const { return tutorialUrl_.value_or(QString()); }
  bool showPage() const { return !errorMessage_ && tutorialUrl_.has_value(); }

  // The web view's end-of-load and load-error events.
  Q_INVOKABLE void pageFinished();
  Q_INVOKABLE void pageFailed(const QString& description);

 signals:
  void changed();

 private:
  static rt::Task<void> load(QPointer<TutorialViewModel> self);

  bool isLoading_ = true;
  std::optional<QString> errorMessage_;
  std::optional<QString> tutorialUrl_;
};

}  // namespace app
