/*
 * A flat list model that keeps its own copy of the image items. The owner pushes whole lists
 * through setItems, and items() gives that copy back so the owner can compare before it signals.
 */
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QAbstractListModel>
#include <QList>

#include "app/features/feedback/models/feedback_model.h"

namespace app {

// The picked screenshots as the thumbnails show them.
class FeedbackImagesModel : public QAbstractListModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("owned by FeedbackViewModel")

 public:
  // Starts above Qt::UserRole to stay clear of Qt's built-in roles; a new role also needs an entry
  // in roleNames and a case in data.
  enum Role { SourceRole = Qt::UserRole + 1, UploadingRole, UploadedRole, NameRole };

  using QAbstractListModel::QAbstractListModel;

  void setItems(const QList<FeedbackImageItem>& items);
  const QList<FeedbackImageItem>& items() const { return items_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

 private:
  QList<FeedbackImageItem> items_;
};

}  // namespace app
