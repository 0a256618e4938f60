#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <vector>

#include "app/features/home/bulletins/bulletin_page_model.h"
#include "runtime/clock.h"
#include "runtime/subscription.h"

namespace rt {
class ProviderContainer;
}

namespace app {

// The home page's bulletin carousel: its pages, the current one, the 5 s
// auto-advance (paused while `active` is false, e.g. the window is hidden),
// the bulletin dialog and the renewal button.
class BulletinBannerViewModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool shown READ shown NOTIFY pagesChanged)
  Q_PROPERTY(int count READ count NOTIFY pagesChanged)
  Q_PROPERTY(BulletinPageModel* pages READ pages CONSTANT)
  Q_PROPERTY(int currentIndex READ currentIndex WRITE setCurrentIndex NOTIFY currentIndexChanged)
  Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)

 public:
  static constexpr rt::Millis kAdvanceEvery{5000};

  explicit BulletinBannerViewModel(QObject* parent = nullptr);
  ~BulletinBannerViewModel() override;

  bool shown() const { return count() > 0; }
  int count() const { return pages_.rowCount(); }
  BulletinPageModel* pages() { return &pages_; }
  int currentIndex() const { return currentIndex_; }
  // A swipe; the 5-second rhythm goes on from the new page.
  void setCurrentIndex(int index);
  bool active() const { return active_; }
  void setActive(bool active);

  // A normal page opens its bulletin in a dialog.
  Q_INVOKABLE void openBulletin(int index);
  // "续费": the plans tab.
  Q_INVOKABLE void renew();

 signals:
  void pagesChanged();
  void currentIndexChanged();
  void activeChanged();

 private:
  void readList();
  void scheduleAdvance();
  void advance();

  rt::ProviderContainer& container_;
  rt::Subscription list_;
  rt::Subscription timer_;
  BulletinPageModel pages_;
  int currentIndex_ = 0;
  bool active_ = true;
};

}  // namespace app
