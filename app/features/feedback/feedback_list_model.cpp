/*
 * Turns feedback entries into card rows. setItems reverses the incoming list once and stores it
 * that way, so a row number indexes the stored list directly. data derives the chip texts, colours
 * and picture addresses from the stored entry each time a role is read.
 */
#include "app/features/feedback/feedback_list_model.h"

#include <algorithm>

namespace app {

FeedbackStatusChip feedbackStatusChip(int status) {
  switch (status) {
    case 0:
      return {QStringLiteral("已提交"), QStringLiteral("#6B7280"), QStringLiteral("#F3F4F6")};
    case 1:
      return {QStringLiteral("处理中"), QStringLiteral("#F59E0B"), QStringLiteral("#FEF3C7")};
    case 2:
      return {QStringLiteral("已回复"), QStringLiteral("#10B981"), QStringLiteral("#D1FAE5")};
    default:
      // A status outside 0 to 2 still gets a chip, in the same grey as status 0 but with its own
      // text, so a new server value does not break a card.
      return {QStringLiteral("未知"), QStringLiteral("#6B7280"), QStringLiteral("#F3F4F6")};
  }
}

void FeedbackListModel::setItems(const QList<FeedbackListItem>& items) {
  QList<FeedbackListItem> reversed = items;
  std::reverse(reversed.begin(), reversed.end());
  // The comparison uses the reversed copy because shown_ is held reversed. Entries 1, 2, 3 are
  // stored as 3, 2, 1, and receiving 1, 2, 3 again returns here without a reset, so the view keeps
  // its scroll position.
  if (reversed == shown_) return;
  beginResetModel();
  shown_ = std::move(reversed);
  endResetModel();
}

int FeedbackListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(shown_.size());
}

QVariant FeedbackListModel::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
  const auto& item = shown_[index.row()];
  switch (role) {
    case TypeRole:
      return item.type;
    case ContentRole:
      return item.content;
    case StatusTextRole:
      return feedbackStatusChip(item.status).text;
    case StatusColorRole:
      return feedbackStatusChip(item.status).color;
    case StatusBackgroundRole:
      return feedbackStatusChip(item.status).background;
    case UrlsRole:
      // A missing or empty text gives no addresses at all; _parseUrls would hand an empty text
      // back as one empty address.
      return item.imgUrl && !item.imgUrl->isEmpty() ? _parseUrls(*item.imgUrl) : QStringList();
    case ReplyRole:
      return item.reply.value_or(QString());
    case CreatedAtRole:
      return item.createdAt;
    default:
      return {};
  }
}

QHash<int, QByteArray> FeedbackListModel::roleNames() const {
  return {{TypeRole, "type"},
          {ContentRole, "content"},
          {StatusTextRole, "statusText"},
          {StatusColorRole, "statusColor"},
          {StatusBackgroundRole, "statusBackground"},
          {UrlsRole, "urls"},
          {ReplyRole, "reply"},
          {CreatedAtRole, "createdAt"}};
}

}  // namespace app
