#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QString>

#include "app/features/onboarding/onboarding_page_model.h"
#include "runtime/task.h"

namespace app {

// The three introduction pages; finishing stores "onboarding_completed"
// and goes to "/login".
class OnboardingViewModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(int currentIndex READ currentIndex WRITE setCurrentIndex NOTIFY currentIndexChanged)
  Q_PROPERTY(QString buttonText READ buttonText NOTIFY currentIndexChanged)
  Q_PROPERTY(app::OnboardingPageModel* pages READ pages CONSTANT)
  Q_PROPERTY(int pageCount READ pageCount CONSTANT)

 public:
  static inline const QString kCompletedKey = QStringLiteral("onboarding_completed");

  explicit OnboardingViewModel(QObject* parent = nullptr);

  int currentIndex() const { return index_; }
  // The page that settled in view after a swipe (or the button's scroll).
  void setCurrentIndex(int index);
  QString buttonText() const;
  OnboardingPageModel* pages() { return &pages_; }
  int pageCount() const { return pages_.rowCount(); }

  // The button: on the last page it finishes, otherwise the next page
  // comes (the view scrolls to currentIndex).
  Q_INVOKABLE void next();

 signals:
  void currentIndexChanged();

 private:
  static rt::Task<void> finish(QPointer<OnboardingViewModel> self);

  OnboardingPageModel pages_;
  int index_ = 0;
  bool finishing_ = false;
};

}  // namespace app
