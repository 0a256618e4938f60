#pragma once

#include <QList>
#include <QString>

#include "app/features/feedback/models/feedback_list_item.h"
#include "app/features/feedback/models/feedback_model.h"
#include "runtime/provider/provider.h"

namespace app {

// The chosen problem type; dropped with the page.
class SelectedFeedbackType : public rt::Notifier<FeedbackType> {
 public:
  FeedbackType build() override { return FeedbackType::connection; }
  void set(FeedbackType type) { setState(type); }
};

inline const rt::NotifierProvider<SelectedFeedbackType> selectedFeedbackTypeProvider("selectedFeedbackTypeProvider",
                                                                                     rt::Lifetime::AutoDispose);

// The description as typed; dropped with the page.
class FeedbackContent : public rt::Notifier<QString> {
 public:
  QString build() override { return {}; }
  void set(const QString& text) {
    if (text != state()) setState(text);
  }
};

inline const rt::NotifierProvider<FeedbackContent> feedbackContentProvider("feedbackContentProvider",
                                                                           rt::Lifetime::AutoDispose);

using FeedbackList = QList<FeedbackListItem>;

// The signed-in user's feedback (GET "/api/feedback_list"), in the server's
// order; fetched while a page shows it.
class RemoteFeedbackList : public rt::AsyncNotifier<FeedbackList> {
 public:
  rt::Task<FeedbackList> build() override;
  // Loads again; the state ends as the list or the error, never throws.
  rt::Task<void> refresh();

  rt::Task<FeedbackList> _fetch();
  // The list an answer's data holds; throws for a malformed element.
  static FeedbackList _parse(const std::optional<nlohmann::json>& data);
};

inline const rt::AsyncNotifierProvider<RemoteFeedbackList> remoteFeedbackListProvider("remoteFeedbackListProvider",
                                                                                      rt::Lifetime::AutoDispose);

}  // namespace app
