/*
 * Serves the bulletins to the view as a flat list of rows, choosing the texts by bulletin type.
 * New items replace the old ones in one model reset.
 */
#include "app/features/home/bulletins/bulletin_page_model.h"

namespace app {

void BulletinPageModel::setItems(const QList<BulletinItem>& items) {
  // An equal list causes no reset, which would make the view rebuild its pages.
  if (items == items_) return;
  beginResetModel();
  items_ = items;
  endResetModel();
}

int BulletinPageModel::rowCount(const QModelIndex& parent) const {
  // A flat list has no children, so a valid parent has zero rows.
  return parent.isValid() ? 0 : static_cast<int>(items_.size());
}

QVariant BulletinPageModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() < 0 || index.row() >= items_.size()) return {};
  const auto& b = items_[index.row()];
  const bool renewal = b.type == BulletinType::vipRenewal;
  switch (role) {
    case RenewalRole:
      return renewal;
    // A renewal page shows its fixed title, not the bulletin's own.
    case TitleRole:
      return renewal ? QStringLiteral("VIP到期提醒") : b.title;
    case SubtitleRole:
      // An empty renewal text gets a default line; a normal page's subtitle may stay empty.
      if (renewal) return b.content.isEmpty() ? QStringLiteral("您的会员即将到期，及时续费") : b.content;
      return b.content;
  }
  return {};
}

QHash<int, QByteArray> BulletinPageModel::roleNames() const {
  return {{RenewalRole, "renewal"}, {TitleRole, "title"}, {SubtitleRole, "subtitle"}};
}

}  // namespace app
