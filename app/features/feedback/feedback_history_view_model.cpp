/*
 * Translates the asynchronous feedback list into rows and four flags for the page. One listener
 * does all the writing; refresh() only asks the notifier to load again, and the outcome returns
 * through that listener.
 */
#include "app/features/feedback/feedback_history_view_model.h"

#include "app/core/router/app_router.h"
#include "app/core/view/dialog_host.h"
#include "app/core/view/view_scope.h"
#include "app/features/feedback/providers/feedback_provider.h"
#include "runtime/provider/provider.h"

namespace app {

FeedbackHistoryViewModel::FeedbackHistoryViewModel(QObject* parent) : QObject(parent) {
  auto& c = ViewScope::current().container();
  sub_ = c.listen(
      remoteFeedbackListProvider,
      [this](const auto*, const rt::AsyncValue<FeedbackList>& next) {
        // Loading with no earlier value is `loading`; loading over an existing value is
        // `refreshing`, which keeps the old rows on screen.
        const bool loading = next.isLoading() && !next.hasValue();
        const bool refreshing = next.isLoading() && next.hasValue();
        const bool failed = next.hasError();
        const FeedbackList list = next.hasData() || refreshing ? *next.valueOrNull() : FeedbackList{};
        const bool empty = next.hasData() && list.isEmpty();
        // Set before the early return below, because a new list can leave all four flags
        // unchanged.
        items_.setItems(list);
        if (loading == loading_ && refreshing == refreshing_ && failed == failed_ && empty == empty_) return;
        loading_ = loading;
        refreshing_ = refreshing;
        failed_ = failed;
        empty_ = empty;
        emit changed();
      },
      true);
}

void FeedbackHistoryViewModel::refresh() {
  // Ignored while a load is running, so repeated pulls do not start a second request.
  if (loading_ || refreshing_) return;
  rt::fireAndForget(ViewScope::current().container().notifier(remoteFeedbackListProvider)->refresh());
}

void FeedbackHistoryViewModel::openPreview(const QString& address) {
  DialogRequest request;
  request.component = QStringLiteral("ImagePreviewDialog");
  request.properties = {{QStringLiteral("address"), address}};
  rt::fireAndForget(ViewScope::current().dialogs().show(std::move(request)));
}

void FeedbackHistoryViewModel::close() { appRouter().pop(); }

}  // namespace app
