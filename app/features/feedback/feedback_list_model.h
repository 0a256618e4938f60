#pragma once

#include <QtQml/qqmlregistration.h>
#include <QAbstractListModel>
#include <QList>

#include "app/features/feedback/models/feedback_list_item.h"

namespace app {

// The chip of a processing status: its text and colours.
struct FeedbackStatusChip {
  QString text;
  QString color;
  QString background;
};
FeedbackStatusChip feedbackStatusChip(int status);

// Feedback entries as cards show them, newest (the server's last) first.
class FeedbackListModel : public QAbstractListModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("owned by a view model")

 public:
  enum Role {
    TypeRole = Qt::UserRole + 1,
    ContentRole,
    StatusTextRole,
    StatusColorRole,
    StatusBackgroundRole,
    UrlsRole,
    ReplyRole,
    CreatedAtRole
  };

  using QAbstractListModel::QAbstractListModel;

  // `items` in the server's order; shown reversed.
  void setItems(const QList<FeedbackListItem>& items);

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

 private:
  QList<FeedbackListItem> shown_;
};

}  // namespace app
