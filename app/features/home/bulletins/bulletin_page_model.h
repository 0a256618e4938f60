#pragma once

#include <QAbstractListModel>
#include <QString>
#include <vector>

#include "app/features/home/bulletins/bulletin_item.h"

namespace app {

// The banner's pages, one per bulletin, with the texts each page shows.
class BulletinPageModel : public QAbstractListModel {
  Q_OBJECT

 public:
  enum Role { RenewalRole = Qt::UserRole + 1, TitleRole, SubtitleRole };

  using QAbstractListModel::QAbstractListModel;

  void setItems(const QList<BulletinItem>& items);
  const QList<BulletinItem>& items() const { return items_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

 private:
  QList<BulletinItem> items_;
};

}  // namespace app
