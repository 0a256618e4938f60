/*
 * Serves one section's regions to QML as a flat list. The view model supplies the regions and the
 * selected uid separately; each role is worked out on request, with badge and colours derived by
 * regionRowLook from the section kind and the region's level. Selection does not affect that look,
 * so a changed uid refreshes one role only.
 */
#include "app/features/nodes/node_selection/region_row_model.h"

#include "app/core/theme/app_theme.h"
#include "app/features/common/flags/country_flag.h"

namespace app {

RegionRowLook regionRowLook(const Region& region, bool freeSection) {
  // The free section ignores the level, so even a region of level type 1 gets the free look there.
  if (freeSection)
    return {RegionTone::free, QStringLiteral("免费"), QColor(Qt::white), AppTheme::lightTheme().primary,
            QColor(0x1F2937)};
  const QString badge = region.levelDesc ? region.levelDesc->name : QString();
  if (region.levelDesc && region.levelDesc->type == 1)
    return {RegionTone::blue, badge, QColor(0xDBEAFE), QColor(0x2563EB), QColor(0x1E3A8A)};
  // Also reached by a region without a level, which then has an empty badge.
  return {RegionTone::amber, badge, QColor(0xFEF3C7), QColor(0xD97706), QColor(0x78350F)};
}

RegionRowModel::RegionRowModel(bool freeSection, QObject* parent) : QAbstractListModel(parent), free_(freeSection) {}

void RegionRowModel::setRegions(std::vector<Region> regions) {
  beginResetModel();
  // selectedUid_ survives the reset, so the mark returns if the new list holds that uid.
  regions_ = std::move(regions);
  endResetModel();
}

void RegionRowModel::setSelectedUid(const QString& uid) {
  if (uid == selectedUid_) return;
  selectedUid_ = uid;
  // Two rows may change, the old and the new selection, so the whole range is announced. An empty
  // list has no valid range: its last row would be -1.
  if (!regions_.empty()) emit dataChanged(index(0), index(rowCount() - 1), {SelectedRole});
}

int RegionRowModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(regions_.size());
}

QVariant RegionRowModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() < 0 || index.row() >= rowCount()) return {};
  const Region& r = regions_[static_cast<std::size_t>(index.row())];
  const auto look = regionRowLook(r, free_);
  switch (role) {
    case UidRole:
      return r.uid;
    case NameRole:
      return r.countryName;
    case FlagRole:
      return countryFlagEmoji(r.isoCode);
    case BadgeRole:
      return look.badge;
    case FreeRole:
      return free_;
    case SelectedRole:
      // The empty check keeps a region with an empty uid from being marked when no row is
      // selected.
      return !selectedUid_.isEmpty() && r.uid == selectedUid_;
    case RowColorRole:
      return look.row;
    case AccentColorRole:
      return look.accent;
    case NameColorRole:
      return look.name;
  }
  return {};
}

QHash<int, QByteArray> RegionRowModel::roleNames() const {
  // A new role needs a name here as well as a case in data().
  return {{UidRole, "uid"},
          {NameRole, "name"},
          {FlagRole, "flag"},
          {BadgeRole, "badge"},
          {FreeRole, "free"},
          {SelectedRole, "selected"},
          {RowColorRole, "rowColor"},
          {AccentColorRole, "accentColor"},
          {NameColorRole, "nameColor"}};
}

}  // namespace app
