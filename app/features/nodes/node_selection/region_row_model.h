#pragma once

#include <QAbstractListModel>
#include <QColor>
#include <QString>
#include <vector>

#include "app/features/nodes/region/region.h"

namespace app {

// The tones of a region row: free rows are white, full-list rows blue for
// level type 1 and amber otherwise.
enum class RegionTone { free, blue, amber };

struct RegionRowLook {
  RegionTone tone;
  QString badge;
  QColor row;
  QColor accent;  // border and check mark when selected; the badge
  QColor name;
};

RegionRowLook regionRowLook(const Region& region, bool freeSection);

// One section's rows, in list order.
class RegionRowModel : public QAbstractListModel {
  Q_OBJECT

 public:
  enum Role {
    UidRole = Qt::UserRole + 1,
    NameRole,
    FlagRole,
    BadgeRole,
    FreeRole,
    SelectedRole,
    RowColorRole,
    AccentColorRole,
    NameColorRole
  };

  RegionRowModel(bool freeSection, QObject* parent = nullptr);

  void setRegions(std::vector<Region> regions);
  // The uid of the selected row ("" when the automatic region is chosen).
  void setSelectedUid(const QString& uid);
  const std::vector<Region>& regions() const { return regions_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

 private:
  bool free_;
  std::vector<Region> regions_;
  QString selectedUid_;
};

}  // namespace app
