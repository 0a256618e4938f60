/*
 * Holds the state a page binds to: four flags plus a list model owned by value. The flags share
 * one signal, so a single emission makes bindings read all four again. Row changes are announced
 * by the list model itself, so the items pointer can stay constant.
 */
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>

#include "app/features/feedback/feedback_list_model.h"
#include "runtime/subscription.h"

namespace app {

// The feedback history page, and the "我的消息" tab, which shows the same
// list in its own cards.
class FeedbackHistoryViewModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool loading READ loading NOTIFY changed)
  Q_PROPERTY(bool refreshing READ refreshing NOTIFY changed)
  Q_PROPERTY(bool failed READ failed NOTIFY changed)
  Q_PROPERTY(bool empty READ empty NOTIFY changed)
  Q_PROPERTY(FeedbackListModel* items READ items CONSTANT)

 public:
  explicit FeedbackHistoryViewModel(QObject* parent = nullptr);

  bool loading() const { return loading_; }
  bool refreshing() const { return refreshing_; }
  bool failed() const { return failed_; }
  bool empty() const { return empty_; }
  FeedbackListModel* items() { return &items_; }

  Q_INVOKABLE void refresh();
  Q_INVOKABLE void openPreview(const QString& address);
  Q_INVOKABLE void close();

 signals:
  void changed();

 private:
  rt::Subscription sub_;
  FeedbackListModel items_;
  // Starts true while the other flags start false, so a page bound before the first answer shows
  // loading rather than an empty list or an error.
  bool loading_ = true;
  bool refreshing_ = false;
  bool failed_ = false;
  bool empty_ = false;
};

}  // namespace app
