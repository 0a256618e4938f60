/*
 * Keeps the carousel's pages in step with the bulletin list and turns them on a timer. A change of
 * the list runs through readList, which refills the page model and then pulls the current index
 * back into range. The timer fires once per start, so advance arms it again after each tick;
 * setActive stops that chain and starts it anew.
 */
#include "app/features/home/bulletins/bulletin_banner_view_model.h"

#include "app/core/router/app_router.h"
#include "app/core/view/dialog_host.h"
#include "app/core/view/view_scope.h"
#include "app/features/home/bulletins/bulletin_list_provider.h"
#include "runtime/provider/provider_container.h"

namespace app {

BulletinBannerViewModel::BulletinBannerViewModel(QObject* parent)
    : QObject(parent), container_(ViewScope::current().container()) {
  list_ = container_.listen(bulletinListProvider, [this](auto, auto&) { readList(); });
  // The first fill is done by hand, so the pages are there before any change is reported.
  readList();
  scheduleAdvance();
}

BulletinBannerViewModel::~BulletinBannerViewModel() = default;

void BulletinBannerViewModel::readList() {
  const auto state = container_.read(bulletinListProvider);
  const bool hasList = state.hasData();
  const int before = count();
  // A list that is loading or failed shows as no pages, which also sets the index back to 0.
  pages_.setItems(hasList ? *state.valueOrNull() : BulletinList{});
  // Signals a changed count; new texts under the same count reach the view through the model's
  // reset.
  if (count() != before) emit pagesChanged();
  // With 5 pages at index 4, a list shrunk to 3 moves the index to 2.
  const int clamped = count() == 0 ? 0 : std::clamp(currentIndex_, 0, count() - 1);
  if (clamped != currentIndex_) {
    currentIndex_ = clamped;
    emit currentIndexChanged();
  }
}

void BulletinBannerViewModel::setCurrentIndex(int index) {
  if (count() > 0) index = std::clamp(index, 0, count() - 1);
  if (index == currentIndex_) return;
  currentIndex_ = index;
  emit currentIndexChanged();
}

void BulletinBannerViewModel::setActive(bool active) {
  if (active == active_) return;
  active_ = active;
  emit activeChanged();
  if (active_) {
    scheduleAdvance();
  } else {
    timer_.cancel();  // nothing to see: no timer runs for the view
  }
}

void BulletinBannerViewModel::scheduleAdvance() {
  if (!active_) return;
  timer_ = container_.clock().startTimer(kAdvanceEvery, [this] { advance(); });
}

void BulletinBannerViewModel::advance() {
  if (count() >= 2) {
    // Wraps round: with 3 pages, index 2 is followed by 0.
    currentIndex_ = (currentIndex_ + 1) % count();
    emit currentIndexChanged();
  }
  // Armed even with fewer than two pages, so that a list arriving later starts turning.
  scheduleAdvance();
}

void BulletinBannerViewModel::openBulletin(int index) {
  if (index < 0 || index >= count()) return;
  const auto& b = pages_.items()[index];
  if (b.type == BulletinType::vipRenewal) return;  // the renewal page has its own button
  DialogRequest request;
  request.component = QStringLiteral("BulletinDialog");
  request.title = b.title.isEmpty() ? QStringLiteral("系统公告") : b.title;
  request.message = b.content.isEmpty() ? QStringLiteral("暂无内容") : b.content;
  request.properties = {{QStringLiteral("hasContent"), !b.content.isEmpty()}};
  ViewScope::current().dialogs().open(request);
}

void BulletinBannerViewModel::renew() { appRouter().go(QStringLiteral("/subscription")); }

}  // namespace app
