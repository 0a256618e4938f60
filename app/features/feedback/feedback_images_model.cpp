/*
 * Exposes the picked images as rows for a view. setItems replaces the stored list and chooses the
 * mildest notification that is still correct, and data answers each role from that list.
 */
#include "app/features/feedback/feedback_images_model.h"

#include <QUrl>

namespace app {

void FeedbackImagesModel::setItems(const QList<FeedbackImageItem>& items) {
  if (items == items_) return;
  // Same pictures in the same order: only the flags changed.
  bool sameIds = items.size() == items_.size();
  // Ids decide whether rows still stand for the same pictures. With ids 1, 2 before and after, an
  // upload flag flipping on 2 refreshes the rows and keeps their delegates; ids 1, 3 force a
  // reset.
  for (qsizetype i = 0; sameIds && i < items.size(); ++i) sameIds = items[i].id == items_[i].id;
  if (sameIds) {
    items_ = items;
    // The last row is valid here: two empty lists are equal and have already returned above.
    emit dataChanged(index(0), index(static_cast<int>(items_.size()) - 1));
    return;
  }
  beginResetModel();
  items_ = items;
  endResetModel();
}

int FeedbackImagesModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(items_.size());
}

QVariant FeedbackImagesModel::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
  const auto& item = items_[index.row()];
  switch (role) {
    case SourceRole:
      return QUrl::fromLocalFile(item.filePath);
    case UploadingRole:
      return item.uploading;
    case UploadedRole:
      // An address that is present but empty counts as not uploaded, the same test
      // feedbackCommitBody applies.
      return item.url.has_value() && !item.url->isEmpty();
    case NameRole:
      return item.fileName;
    default:
      return {};
  }
}

QHash<int, QByteArray> FeedbackImagesModel::roleNames() const {
  return {{SourceRole, "source"}, {UploadingRole, "uploading"}, {UploadedRole, "uploaded"}, {NameRole, "name"}};
}

}  // namespace app
