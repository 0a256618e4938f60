/*
 * Presents bulletins to QML as a flat list of ready-made card texts and colours. setItems replaces
 * the content as a whole, and data derives each role from the stored bulletin on request, so
 * nothing derived needs to be kept in step.
 */
#include "app/features/notifications_page/bulletin_card_model.h"

namespace app {

QString bulletinDateText(const std::optional<QDateTime>& publishTime) {
  // Absent and invalid times both give an empty text.
  if (!publishTime || !publishTime->isValid()) return {};
  const QDate d = publishTime->date();
  // Pads with zeros, so 3 May 2025 becomes "2025-05-03".
  return QStringLiteral("%1-%2-%3")
      .arg(d.year(), 4, 10, QLatin1Char('0'))
      .arg(d.month(), 2, 10, QLatin1Char('0'))
      .arg(d.day(), 2, 10, QLatin1Char('0'));
}

void BulletinCardModel::setItems(const QList<BulletinItem>& items) {
  // An equal list causes no reset, which would make attached views rebuild their cards.
  if (items == items_) return;
  beginResetModel();
  items_ = items;
  endResetModel();
}

int BulletinCardModel::rowCount(const QModelIndex& parent) const {
  // A flat list has no children, so a valid parent has zero rows.
  return parent.isValid() ? 0 : static_cast<int>(items_.size());
}

QVariant BulletinCardModel::data(const QModelIndex& index, int role) const {
  // Rejects stale or foreign indexes, which keeps the row within items_ below.
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
  const auto& b = items_[index.row()];
  const bool renewal = b.type == BulletinType::vipRenewal;
  switch (role) {
    case RenewalRole:
      return renewal;
    case BadgeRole:
      return renewal ? QStringLiteral("VIP续费") : QStringLiteral("系统公告");
    case AccentRole:
      return renewal ? QStringLiteral("#F59E0B") : QStringLiteral("#3B82F6");
    case DateRole:
      return bulletinDateText(b.publishTime);
    case TitleRole:
      return b.title.isEmpty() ? QStringLiteral("公告") : b.title;
    case ContentRole:
      return b.content;
    default:
      return {};
  }
}

QHash<int, QByteArray> BulletinCardModel::roleNames() const {
  return {{RenewalRole, "renewal"}, {BadgeRole, "badge"}, {AccentRole, "accent"},
          {DateRole, "date"},       {TitleRole, "title"}, {ContentRole, "content"}};
}

}  // namespace app
